// TrueType fonts: opening, per-size pages, scale, missing glyphs and unusable files.
#include "engine/text/TrueTypeFont.h"

#include "engine/core/Log.h"
#include "engine/text/FontRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

namespace {

// Exercises TrueType fonts opened from this installed file, which must be present for most of the
// tests. A font turns a character and a size into a glyph whose texture points into a page of
// rasterised characters, and pages are fetched by size. The tests follow that link in both
// directions: glyphs must stay valid while pages grow or other sizes come into use, and unusable
// input must end in one log line.
const char* kTerminus = "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf";

TEST(TrueTypeFont, MetricsScaleWithSizeAndPagesCarryThePixelScale) {
    // The last argument is the number of pixels per point.
    auto font = engine::TrueTypeFont::open("FixedSysE", kTerminus, 2.0f);
    ASSERT_TRUE(font);
    const float small = font->lineHeight(12), large = font->lineHeight(36);
    EXPECT_GT(small, 8);
    // Sizes 12 and 36 differ by a factor of 3; the tolerance leaves room for metrics rounded to
    // whole pixels.
    EXPECT_NEAR(large / small, 3.0, 0.3);
    const auto h = font->glyph(U'H', 36);
    ASSERT_TRUE(h && h->texture);
    EXPECT_GT(h->xAdvance, 0);
    // Rasterised at 72 pixels for 36 points.
    auto page = font->pageFor(36);
    ASSERT_TRUE(page);
    EXPECT_FLOAT_EQ(page->scale(), 2.0f);
    EXPECT_EQ(h->texture->page, page);
    // The region is in page pixels and the glyph's height in points, so the region is divided by
    // the scale of 2.
    EXPECT_NEAR(h->texture->region.height / 2, h->height, 1e-3);
    EXPECT_NE(font->pageFor(12), page);
}

TEST(TrueTypeFont, GlyphsAddedLaterKeepEarlierOnesValid) {
    auto font = engine::TrueTypeFont::open("FixedSysE", kTerminus);
    ASSERT_TRUE(font);
    const auto a = font->glyph(U'A', 200);
    ASSERT_TRUE(a && a->texture);
    // A copy taken before the page grows, to compare with what the glyph says afterwards.
    const engine::Rect before = a->texture->region;
    // Many non-ASCII glyphs at a big size make the page grow.
    std::u32string extra;
    // The range 0x400 to 0x45F holds 96 characters, which at size 200 need far more room than the
    // first glyph.
    for (char32_t c = 0x400; c < 0x460; ++c) extra.push_back(c);
    font->prepare(extra, 200);
    auto page = font->pageFor(200);
    EXPECT_EQ(a->texture->region, before);
    // Growing must happen inside the same page object. A replacement page would leave glyphs
    // handed out earlier pointing at the old one.
    EXPECT_EQ(a->texture->page, page);
    EXPECT_LE(before.bottom(), page->pixelHeight());
    // Its pixels were carried over when the page grew.
    bool ink = false;
    // Scans the glyph's old region in the grown image; one pixel that is not transparent is
    // enough.
    for (int y = static_cast<int>(before.y); y < static_cast<int>(before.bottom()); ++y)
        for (int x = static_cast<int>(before.x); x < static_cast<int>(before.right()); ++x)
            ink = ink || page->image().pixel(x, y).a > 0;
    EXPECT_TRUE(ink);
}

TEST(TrueTypeFont, MissingGlyphIsSkippedAndLoggedOnce) {
    auto font = engine::TrueTypeFont::open("FixedSysE", kTerminus);
    ASSERT_TRUE(font);
    // Opened after the font, so the count covers only messages from the glyph lookups.
    engine::LogCapture capture;
    EXPECT_FALSE(font->glyph(U'\U0001F600', 12));
    EXPECT_FALSE(font->glyph(U'\U0001F600', 12));
    EXPECT_EQ(capture.lineCount(), 1) << capture.text();
    EXPECT_TRUE(capture.contains("U+1F600"));
}

TEST(TrueTypeFont, MissingOrGarbageFileGivesOneLineAndNoFont) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("ttf-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto garbage = dir / "garbage.ttf";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the font code reads the file.
    std::ofstream(garbage) << "definitely not a font";
    for (const std::string& path : {(dir / "absent.ttf").string(), garbage.string()}) {
        // A new capture and registry for each path, so that the count of one belongs to this path
        // alone. It is read after find, which therefore may not add a line here.
        engine::LogCapture capture;
        engine::FontRegistry registry;
        EXPECT_FALSE(registry.registerTrueType("Broken", path));
        EXPECT_EQ(registry.find("Broken"), nullptr);
        EXPECT_EQ(capture.lineCount(), 1) << capture.text();
        EXPECT_TRUE(capture.contains(path)) << capture.text();
    }
    // The checks in the loop are EXPECTs, so a failing one still lets the cleanup run.
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(TrueTypeFont, AnimatedSizesReuseABoundedNumberOfPages) {
    auto font = engine::TrueTypeFont::open("FixedSysE", kTerminus);
    ASSERT_TRUE(font);
    const auto early = font->glyph(U'Q', 10);
    ASSERT_TRUE(early && early->texture);
    std::set<std::shared_ptr<engine::TexturePage>> pages;
    // The step of 0.25 is exact in binary, so the loop reaches 40 and asks for 121 sizes. The set
    // holds shared pointers, which keeps the pages alive and stops a new page from reusing an old
    // address and being counted as the same.
    for (float size = 10; size <= 40; size += 0.25f) pages.insert(font->pageFor(size));
    // One page per whole pixel size (10 to 40), not per requested size.
    EXPECT_EQ(pages.size(), 31u);
    // The glyph handed out before its face was dropped still has its pixels.
    const engine::Rect r = early->texture->region;
    bool ink = false;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x)
            ink = ink || early->texture->page->image().pixel(x, y).a > 0;
    EXPECT_TRUE(ink);
}

TEST(TrueTypeFont, HugeSizesAreRasterisedAtTheCapAndScaled) {
    auto font = engine::TrueTypeFont::open("FixedSysE", kTerminus);
    ASSERT_TRUE(font);
    // The cap is the largest size that is really rasterised; metrics for anything above it are
    // multiplied up from here.
    const float capped = font->lineHeight(engine::TrueTypeFont::kMaxPixelSize);
    EXPECT_NEAR(font->lineHeight(4 * engine::TrueTypeFont::kMaxPixelSize), 4 * capped, 0.01);
    const auto w = font->glyph(U'W', 4 * engine::TrueTypeFont::kMaxPixelSize);
    ASSERT_TRUE(w && w->texture);
    // The region still has the height drawn at the cap, and the glyph reports four times as much,
    // so the quad is stretched when drawn.
    EXPECT_NEAR(w->height, 4 * w->texture->region.height, 0.01);
}

}  // namespace
