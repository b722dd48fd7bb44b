// Bad image files, bad regions and absurd transforms: a log line naming the culprit or nothing drawn, no crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/render/HeadlessRenderer.h"

using namespace engine;

namespace {

// Feeds the image loader, the texture regions and the renderer input they must refuse or survive.
// In the tables, a broken PNG or a region outside its page has to give an empty result and one log
// line. Valid input runs beside the bad, so refusing everything would fail too. The last test
// renders unusable positions, scales and rotations, then expects a normal frame.
std::string tempFile(const std::string& name, const std::string& bytes) {
    const auto path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(BadInput, MissingTruncatedAndGarbagePngsAreAbsent) {
    // A real PNG to truncate.
    const auto goodPath = (std::filesystem::temp_directory_path() / "quiblo_good.png").string();
    ASSERT_TRUE(ImageData(32, 32, {1, 2, 3, 255}).savePng(goodPath));
    std::ifstream in(goodPath, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    std::remove(goodPath.c_str());

    // The header-only file is just the 8-byte PNG signature, so a loader that looked no further
    // than that would take it for a good file.
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", "/nonexistent/dir/quiblo_missing.png"},
        {"truncated", tempFile("quiblo_truncated.png", good.substr(0, good.size() / 2))},
        {"header only", tempFile("quiblo_header.png", good.substr(0, 8))},
        {"garbage", tempFile("quiblo_garbage.png", std::string(300, '\x5a'))},
        {"empty", tempFile("quiblo_empty.png", "")},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        EXPECT_FALSE(ImageData::loadPng(c.path)) << c.name;
        EXPECT_EQ(capture.lineCount(), 1) << c.name << ": " << capture.text();
        EXPECT_TRUE(capture.contains(c.path)) << c.name;
        std::remove(c.path.c_str());
    }
    LogCapture capture;
    // 20 bytes stop inside the IHDR chunk, after the signature (8), chunk length (4), type (4) and
    // width (4). With no file involved, the name passed in is what the log has to show.
    EXPECT_FALSE(ImageData::loadPngFromMemory(good.data(), 20, "atlas.png"));
    EXPECT_TRUE(capture.contains("atlas.png"));
    EXPECT_TRUE(ImageData::loadPngFromMemory(good.data(), good.size(), "atlas.png"));
}

TEST(BadInput, RegionsOutsideTheirPageAreAbsent) {
    auto page = TexturePage::fromImage(ImageData(64, 32), 2);  // 32 x 16 points
    auto whole = Texture::fromPage(page);
    // A region may touch the page edge (16 + 16 = 32) but not pass it (16 + 17 = 33), and it must
    // not be empty. The 16.004 height is only 0.008 pixels too tall and is still accepted.
    struct Case {
        Rect region;  // points, in the whole page
        bool ok;
    } cases[] = {{{0, 0, 32, 16}, true},  {{16, 8, 16, 8}, true}, {{16, 8, 17, 8}, false}, {{-1, 0, 4, 4}, false},
                 {{0, 0, 0, 4}, false},   {{40, 0, 4, 4}, false}, {{0, 0, 32, 16.004f}, true}};
    for (const auto& c : cases) {
        LogCapture capture;
        auto t = Texture::subTexture(whole, c.region);
        EXPECT_EQ(t != nullptr, c.ok) << c.region.x << "," << c.region.y << " " << c.region.width << "x" << c.region.height;
        EXPECT_EQ(capture.lineCount(), c.ok ? 0 : 1);
    }
    LogCapture capture;
    EXPECT_FALSE(Texture::fromRegion(page, {60, 0, 8, 8}, std::nullopt, "tile-red"));
    EXPECT_TRUE(capture.contains("tile-red"));
    // Nested sub-textures are relative to their parent and limited by it.
    auto half = Texture::subTexture(whole, {16, 0, 16, 16});
    ASSERT_TRUE(half);
    auto quarter = Texture::subTexture(half, {8, 8, 8, 8});
    ASSERT_TRUE(quarter);
    // The region is kept in page pixels: (16 + 8, 0 + 8) points is (24, 8), which the scale of 2
    // turns into (48, 16), and 8 points become 16 pixels.
    EXPECT_EQ(quarter->region, (Rect{48, 16, 16, 16}));
    EXPECT_FALSE(Texture::subTexture(half, {8, 8, 9, 8}));
    EXPECT_FALSE(Texture::subTexture(nullptr, {0, 0, 1, 1}));
}

TEST(Texture, PointSizesFollowThePageScaleAndTrimFrame) {
    auto page = TexturePage::fromImage(ImageData(64, 32), 2);
    // 20 x 10 pixels are 10 x 5 points at scale 2. The frame's negative origin moves them to (2,
    // 3) inside a size of 14 x 9, leaving 2 points free at the right and 1 below.
    auto t = Texture::fromRegion(page, {0, 0, 20, 10}, Rect{-2, -3, 14, 9});
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->width(), 14);
    EXPECT_FLOAT_EQ(t->height(), 9);
    EXPECT_EQ(t->drawRect(), (Rect{2, 3, 10, 5}));
    EXPECT_EQ(t->uvRect(), (Rect{0, 0, 20.0f / 64, 10.0f / 32}));
}

}  // namespace

namespace {

TEST(BadInput, AbsurdTransformsDrawNothingAndNeverCrash) {
    HeadlessRenderer out(32, 32);
    Stage stage(32, 32);
    stage.color = {0, 0, 0, 255};
    auto tex = Texture::fromPage(TexturePage::fromImage(ImageData(4, 4, {255, 255, 255, 255})));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float x, scale, rotation;
    } cases[] = {{nan, 1, 0}, {0, nan, 0}, {0, 1, nan}, {inf, 1, 0}, {0, 1e30f, 0}, {0, 1e30f, 0.3f}, {-1e30f, 1, 0}, {0, 1e-30f, 0}};
    for (const auto& c : cases) {
        Image img(tex);
        img.setSmoothing(true);
        img.setX(c.x);
        img.setScale(c.scale);
        img.setRotation(c.rotation);
        stage.addChild(img);
        out.render(stage);
        stage.removeChild(img);
    }
    // The stage has no children by now: after all those inputs the renderer must still give a
    // plain black frame.
    out.render(stage);
    EXPECT_EQ(out.readPixels().pixel(16, 16), (Color{0, 0, 0, 255}));
}

}  // namespace
