// Sparrow atlas descriptors and atlases: entries, frames, validation and regions outside the page.
#include "engine/assets/TextureAtlas.h"
#include "engine/assets/TextureAtlasDescriptor.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Parses descriptor text and builds atlases from the result. Parsing judges the entries without
// the image; only building knows the page size and can drop a region that sticks out. That is why
// "too-far" below counts among the three parsed entries yet is absent from the built atlas. Two
// tests share this text, so a change to an entry affects both.
const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by a packer -->
<TextureAtlas imagePath="atlas.png">
  <SubTexture name="btn-menu-quit-sm-blue" x="0" y="0" width="100" height="50"/>
  <SubTexture name="tile-0" x="100" y="0" width="40" height="40" frameX="-4" frameY="-2" frameWidth="48" frameHeight="44"/>
  <SubTexture name="too-far" x="180" y="80" width="40" height="40"/>
</TextureAtlas>)";

TEST(TextureAtlasDescriptor, ReadsEntriesAndFrames) {
    const auto d = engine::TextureAtlasDescriptor::parse(kAtlas, "atlas.xml");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->imagePath, "atlas.png");
    ASSERT_EQ(d->subTextures.size(), 3u);
    EXPECT_EQ(d->subTextures[0].name, "btn-menu-quit-sm-blue");
    EXPECT_FALSE(d->subTextures[0].hasFrame);
    // Only "tile-0" carries frame attributes; the flag separates a trimmed entry from a plain one.
    EXPECT_TRUE(d->subTextures[1].hasFrame);
    EXPECT_FLOAT_EQ(d->subTextures[1].frameX, -4);
    EXPECT_FLOAT_EQ(d->subTextures[1].frameHeight, 44);
}

TEST(TextureAtlasDescriptor, GarbageIsRejectedWithOneLineNamingTheFile) {
    const char* cases[] = {
        "",
        "\x89PNG\r\n\x1a\n garbage bytes",
        "<TextureAtlas imagePath='a.png'><SubTexture name='x'",  // truncated
        "<font/>",
        "<TextureAtlas><SubTexture name='x' x='0' y='0' width='1' height='1'/></TextureAtlas>",  // no imagePath
    };
    for (const char* xml : cases) {
        // A new capture for each case restarts the line count.
        engine::LogCapture capture;
        EXPECT_FALSE(engine::TextureAtlasDescriptor::parse(xml, "bad-atlas.xml")) << xml;
        EXPECT_EQ(capture.lineCount(), 1) << capture.text();
        EXPECT_TRUE(capture.contains("bad-atlas.xml")) << capture.text();
    }
}

TEST(TextureAtlasDescriptor, BadEntriesAreLeftOutWithOneSummaryLine) {
    // Ten entries, one kept. The nine others have no name, a negative x, zero width, a word or an
    // infinity for x, no width, rotation, a name already taken, or a negative frame width.
    const char* xml = R"(<TextureAtlas imagePath="a.png">
        <SubTexture name="good" x="0" y="0" width="10" height="10"/>
        <SubTexture x="0" y="0" width="10" height="10"/>
        <SubTexture name="neg" x="-1" y="0" width="10" height="10"/>
        <SubTexture name="empty" x="0" y="0" width="0" height="10"/>
        <SubTexture name="word" x="ten" y="0" width="10" height="10"/>
        <SubTexture name="inf" x="inf" y="0" width="10" height="10"/>
        <SubTexture name="nowidth" x="0" y="0" height="10"/>
        <SubTexture name="rot" x="0" y="0" width="10" height="10" rotated="true"/>
        <SubTexture name="good" x="10" y="0" width="10" height="10"/>
        <SubTexture name="badframe" x="0" y="0" width="10" height="10" frameWidth="-3"/>
      </TextureAtlas>)";
    engine::LogCapture capture;
    const auto d = engine::TextureAtlasDescriptor::parse(xml, "mixed.xml");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->subTextures.size(), 1u);
    EXPECT_EQ(d->subTextures[0].name, "good");
    // Both entries named "good" are valid alone; x = 0 shows that the first was kept, as the
    // second starts at 10.
    EXPECT_FLOAT_EQ(d->subTextures[0].x, 0);
    EXPECT_EQ(capture.lineCount(), 1) << capture.text();
    EXPECT_TRUE(capture.contains("skipped 9")) << capture.text();
}

TEST(TextureAtlas, RegionsOutsideThePageAreLoggedAndAbsent) {
    const auto d = engine::TextureAtlasDescriptor::parse(kAtlas, "atlas.xml");
    ASSERT_TRUE(d);
    // Starts after parsing, so only lines written by build() are counted.
    engine::LogCapture capture;
    // 200 x 100 pixels at 2 pixels per point.
    const auto atlas = engine::TextureAtlas::build(*d, engine::TexturePage::blank(200, 100, 2.0f), "atlas.xml");
    // "too-far" would end at 180 + 40 = 220 by 80 + 40 = 120, beyond the 200 by 100 page.
    EXPECT_EQ(capture.lineCount(), 1) << capture.text();
    EXPECT_TRUE(capture.contains("too-far")) << capture.text();
    EXPECT_EQ(atlas.getTexture("too-far"), nullptr);
    const auto button = atlas.getTexture("btn-menu-quit-sm-blue");
    ASSERT_TRUE(button);
    // 100 by 50 pixels at 2 pixels per point.
    EXPECT_FLOAT_EQ(button->width(), 50);
    EXPECT_FLOAT_EQ(button->height(), 25);
    // A trimmed entry measures its frame, in points.
    const auto tile = atlas.getTexture("tile-0");
    ASSERT_TRUE(tile);
    // The frame of 48 by 44 pixels gives 24 by 22 points, not the 20 by 20 of the stored region.
    EXPECT_FLOAT_EQ(tile->width(), 24);
    EXPECT_FLOAT_EQ(tile->height(), 22);
    // The negative frame offsets become a positive inset: -4 and -2 pixels place the 20 by 20
    // point picture at 2,1 inside its frame.
    EXPECT_EQ(tile->drawRect(), (engine::Rect{2, 1, 20, 20}));
    // The prefix leaves out "tile-0", which was also built.
    EXPECT_EQ(atlas.names("btn-"), std::vector<std::string>{"btn-menu-quit-sm-blue"});
}

}  // namespace
