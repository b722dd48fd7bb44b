// BMFont descriptors and bitmap fonts: parsing, validation, scaling and missing glyphs.
#include "engine/text/BMFontDescriptor.h"
#include "engine/text/BitmapFont.h"

#include "engine/core/Log.h"
#include "engine/display/Texture.h"
#include "engine/display/TexturePage.h"

#include <gtest/gtest.h>

namespace {

// Used by the parser test and the font tests. The char with id 67 is well formed but runs past the
// right edge of the page, so the parser keeps all four chars while BitmapFont drops that one. The
// kerning is listed for 65 then 66 only.
const char* kFont = R"(<?xml version="1.0"?>
<font>
  <info face="Fixed" size="36" bold="0"/>
  <common lineHeight="40" base="30" scaleW="128" scaleH="64" pages="1"/>
  <pages><page id="0" file="fixed_0.png"/></pages>
  <chars count="4">
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="20" page="0"/>
    <char id="65" x="0" y="0" width="18" height="30" xoffset="1" yoffset="4" xadvance="20" page="0"/>
    <char id="66" x="20" y="0" width="18" height="30" xoffset="1" yoffset="4" xadvance="20" page="0"/>
    <char id="67" x="120" y="0" width="18" height="30" xoffset="1" yoffset="4" xadvance="20" page="0"/>
  </chars>
  <kernings count="1"><kerning first="65" second="66" amount="-2"/></kernings>
</font>)";

// The page is blank, as the tests look at metrics and regions, not pixels. `scale` is pixels per
// point: 2 halves the native sizes read from kFont.
engine::TextureRef pageTexture(int w, int h, float scale) {
    return engine::Texture::fromPage(engine::TexturePage::blank(w, h, scale));
}

TEST(BMFontDescriptor, ReadsCommonPagesCharsAndKernings) {
    const auto d = engine::BMFontDescriptor::parse(kFont, "fixed.xml");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->face, "Fixed");
    EXPECT_FLOAT_EQ(d->size, 36);
    EXPECT_FLOAT_EQ(d->lineHeight, 40);
    EXPECT_FLOAT_EQ(d->base, 30);
    ASSERT_EQ(d->pageFiles.size(), 1u);
    EXPECT_EQ(d->pageFiles[0], "fixed_0.png");
    ASSERT_EQ(d->chars.size(), 4u);
    EXPECT_EQ(d->chars[1].id, U'A');
    EXPECT_FLOAT_EQ(d->chars[1].yOffset, 4);
    ASSERT_EQ(d->kernings.size(), 1u);
    EXPECT_FLOAT_EQ(d->kernings[0].amount, -2);
}

TEST(BMFontDescriptor, MalformedDocumentsAreRejectedWithOneLineNamingTheFile) {
    // Each text must give no descriptor. A plain strtof would read 12 out of '12px' and accept
    // 'nan', so those two need a stricter check than conversion alone.
    const char* cases[] = {
        "",
        "this is not xml",
        "<font><info size='10'/><common lineHeight='12'",  // truncated
        "<TextureAtlas imagePath='a.png'/>",
        "<font><common base='3'/><pages><page id='0' file='a.png'/></pages></font>",  // no lineHeight
        "<font><common lineHeight='12px'/><pages><page id='0' file='a.png'/></pages></font>",
        "<font><common lineHeight='nan'/><pages><page id='0' file='a.png'/></pages></font>",
        "<font><common lineHeight='12'/></font>",  // no pages
        "<font><common lineHeight='12'/><pages><page id='1' file='b.png'/></pages></font>",  // page 0 missing
    };
    for (const char* xml : cases) {
        // A new capture for each text, so that lineCount() is the count for that text alone.
        engine::LogCapture capture;
        EXPECT_FALSE(engine::BMFontDescriptor::parse(xml, "broken.xml")) << xml;
        EXPECT_EQ(capture.lineCount(), 1) << xml << "\n" << capture.text();
        EXPECT_TRUE(capture.contains("broken.xml")) << capture.text();
    }
}

TEST(BMFontDescriptor, BadCharEntriesAreSkippedWithOneSummaryLine) {
    // Only the first char is kept. The six skipped have, in order, an x that is not a number, a
    // negative width, a page that is not declared, no id, an id already used, and an id of
    // 1114112, which is 0x110000, one past the last code point U+10FFFF.
    const char* xml = R"(<font><info size="10"/><common lineHeight="12" base="10"/>
        <pages><page id="0" file="p.png"/></pages>
        <chars>
          <char id="65" x="0" y="0" width="5" height="8" xadvance="6"/>
          <char id="66" x="zero" y="0" width="5" height="8" xadvance="6"/>
          <char id="67" x="0" y="0" width="-5" height="8" xadvance="6"/>
          <char id="68" x="0" y="0" width="5" height="8" xadvance="6" page="3"/>
          <char x="0" y="0" width="5" height="8" xadvance="6"/>
          <char id="65" x="0" y="0" width="5" height="8" xadvance="6"/>
          <char id="1114112" x="0" y="0" width="5" height="8" xadvance="6"/>
        </chars></font>)";
    engine::LogCapture capture;
    const auto d = engine::BMFontDescriptor::parse(xml, "partial.xml");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->chars.size(), 1u);
    EXPECT_EQ(d->chars[0].id, U'A');
    EXPECT_EQ(capture.lineCount(), 1) << capture.text();
    EXPECT_TRUE(capture.contains("skipped 6")) << capture.text();
}

TEST(BMFontDescriptor, OversizedTextIsRefusedBeforeParsing) {
    std::string huge = "<font>" + std::string(5u * 1024u * 1024u, ' ') + "</font>";
    engine::LogCapture capture;
    EXPECT_FALSE(engine::BMFontDescriptor::parse(huge, "huge.xml"));
    // The text also lacks a lineHeight and pages and would be refused for that too, so the message
    // is what shows that the size check came first.
    EXPECT_TRUE(capture.contains("too large")) << capture.text();
}

TEST(BitmapFont, MetricsFollowThePageScaleAndTheRequestedSize) {
    // A 2x page: 36 px native size is 18 points.
    auto font = engine::BitmapFont::fromXml("FixedTest", kFont, pageTexture(128, 64, 2.0f), "fixed.xml");
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->smoothing());
    // 36 px / 2 = 18 points. A size of -1 asks for the native size, so the line height is 40 / 2 =
    // 20; size 36 is twice native, which gives 20 * 2 = 40.
    EXPECT_FLOAT_EQ(font->nativeSize(), 18);
    EXPECT_FLOAT_EQ(font->lineHeight(-1), 20);
    EXPECT_FLOAT_EQ(font->lineHeight(36), 40);
    const auto a = font->glyph(U'A', 36);
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->xAdvance, 20);
    EXPECT_FLOAT_EQ(a->width, 18);
    EXPECT_FLOAT_EQ(a->yOffset, 4);
    ASSERT_TRUE(a->texture);
    // Regions stay in the page's pixels, so neither the page scale nor the requested size changes
    // them, unlike the width and the offsets.
    EXPECT_EQ(a->texture->region, (engine::Rect{0, 0, 18, 30}));
    const auto b = font->glyph(U'B', 0);
    ASSERT_TRUE(b && b->texture);
    EXPECT_EQ(b->texture->region, (engine::Rect{20, 0, 18, 30}));
    EXPECT_FLOAT_EQ(font->kerning(U'A', U'B', 36), -2);
    // The pair is ordered: only A then B is listed, and an unlisted pair gives 0.
    EXPECT_FLOAT_EQ(font->kerning(U'B', U'A', 36), 0);
    // A space has an advance and nothing to draw.
    const auto space = font->glyph(U' ', 0);
    ASSERT_TRUE(space);
    EXPECT_FALSE(space->texture);
}

TEST(BitmapFont, GlyphOutsideItsPageIsLeftOutAndMissingGlyphsAreLoggedOnce) {
    engine::LogCapture capture;
    // 'C' reaches x = 138 on a 128-pixel page.
    auto font = engine::BitmapFont::fromXml("FixedTest", kFont, pageTexture(128, 64, 1.0f), "fixed.xml");
    ASSERT_TRUE(font);
    EXPECT_EQ(capture.lineCount(), 1) << capture.text();
    EXPECT_TRUE(capture.contains("outside")) << capture.text();
    EXPECT_FALSE(font->hasGlyph(U'C'));
    // Drops the line logged at load, so the count below covers only the lookups.
    capture.clear();
    EXPECT_FALSE(font->glyph(U'C', 0));
    EXPECT_FALSE(font->glyph(U'C', 0));
    EXPECT_FALSE(font->glyph(U'z', 0));
    // Three lookups but two lines, one for U+0043 and one for U+007A: a missing glyph is logged
    // once for each character.
    EXPECT_EQ(capture.lineCount(), 2) << capture.text();
    EXPECT_TRUE(capture.contains("FixedTest has no glyph U+0043")) << capture.text();
}

TEST(BitmapFont, PageCanBeAnAtlasRegion) {
    // The font page sits at (64, 32) inside a bigger atlas page.
    auto atlasPage = engine::TexturePage::blank(256, 128, 1.0f);
    auto region = engine::Texture::fromRegion(atlasPage, {64, 32, 128, 64});
    auto font = engine::BitmapFont::fromXml("", kFont, region, "fixed.xml");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "Fixed");  // from <info face> when no name is given
    const auto b = font->glyph(U'B', 0);
    ASSERT_TRUE(b && b->texture);
    EXPECT_EQ(b->texture->page, atlasPage);
    // The glyph's place on the font page is added to the region's origin: x is 64 + 20 = 84, y is
    // 32 + 0 = 32.
    EXPECT_EQ(b->texture->region, (engine::Rect{84, 32, 18, 30}));
}

TEST(BitmapFont, NoPageGivesNoFont) {
    engine::LogCapture capture;
    EXPECT_FALSE(engine::BitmapFont::fromXml("X", kFont, nullptr, "fixed.xml"));
    EXPECT_EQ(capture.lineCount(), 1);
}

}  // namespace
