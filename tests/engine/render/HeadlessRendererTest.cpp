// The headless renderer: real pixels by the GPU's rules, probed at positions from the layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/HeadlessRenderer.h"

using namespace engine;

namespace {

void expectColor(const ImageData& img, int x, int y, Color want, int tolerance = 2) {
    const Color got = img.pixel(x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

TEST(HeadlessRenderer, DrawsImagesAndQuadsAtTheirPositions) {
    HeadlessRenderer out(64, 64);
    ASSERT_TRUE(out.ok());
    Stage stage(64, 64);
    stage.color = {10, 20, 30, 255};
    Image img(Texture::fromPage(TexturePage::fromImage(ImageData(10, 10, {255, 0, 0, 255}))));
    img.setPosition(5, 5);
    Quad q(8, 8, {0, 255, 0, 255});
    q.setPosition(30, 30);
    stage.addChild(img);
    stage.addChild(q);
    out.render(stage);
    const ImageData px = out.readPixels();
    expectColor(px, 5, 5, {255, 0, 0, 255});
    expectColor(px, 14, 14, {255, 0, 0, 255});
    expectColor(px, 15, 15, {10, 20, 30, 255});
    expectColor(px, 33, 33, {0, 255, 0, 255});
    expectColor(px, 60, 2, {10, 20, 30, 255});
    EXPECT_EQ(out.lastFrameStats().drawCalls, 2);
}

TEST(HeadlessRenderer, StageIsScaledToTheOutput) {
    HeadlessRenderer out(200, 100);
    Stage stage(100, 50);
    Quad q(10, 10, {255, 255, 255, 255});
    q.setPosition(50, 20);
    stage.addChild(q);
    out.render(stage);
    const ImageData px = out.readPixels();
    expectColor(px, 101, 41, {255, 255, 255, 255});
    expectColor(px, 119, 59, {255, 255, 255, 255});
    expectColor(px, 121, 61, {0, 0, 0, 255});
}

TEST(HeadlessRenderer, SavesAPngThatLoadsBack) {
    HeadlessRenderer out(16, 16);
    Stage stage(16, 16);
    Quad q(8, 16, {255, 0, 0, 255});
    stage.addChild(q);
    out.render(stage);
    const auto path = (std::filesystem::temp_directory_path() / "quiblo_headless_test.png").string();
    ASSERT_TRUE(out.savePng(path));
    auto back = ImageData::loadPng(path);
    std::remove(path.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 16);
    expectColor(*back, 2, 2, {255, 0, 0, 255});
    expectColor(*back, 12, 2, {0, 0, 0, 255});
}

}  // namespace

namespace {

// Texture sampling and coverage as the GL renderer does them: the expected values are what the
// GPU gives, worked out at pixel centres.
engine::ImageData drawRow(const engine::ImageData& texels, bool smoothing, float scale, float rotation, float x, float y) {
    engine::HeadlessRenderer out(60, 40);
    engine::Stage stage(60, 40);
    stage.color = {255, 0, 0, 255};
    engine::Image img(engine::Texture::fromPage(engine::TexturePage::fromImage(texels)));
    img.setSmoothing(smoothing);
    img.setScale(scale);
    img.setRotation(rotation);
    img.setPosition(x, y);
    stage.addChild(img);
    out.render(stage);
    return out.readPixels();
}

TEST(GpuRules, SmoothedImagesBlendBetweenTexelCentresAndClampAtTheEdges) {
    // Black and white texels, ten pixels each: pixel centres up to 14.5 sit left of the black texel's
    // centre (pure black), from 25.5 right of the white one's (pure white), and in between the grey
    // climbs 25.5 a pixel.
    engine::ImageData texels(2, 1, {0, 0, 0, 255});
    texels.setPixel(1, 0, {255, 255, 255, 255});
    const engine::ImageData smooth = drawRow(texels, true, 10, 0, 10, 5);
    const struct {
        int x, grey;
    } probes[] = {{10, 0}, {14, 0}, {15, 13}, {19, 115}, {20, 140}, {24, 242}, {25, 255}, {29, 255}};
    for (const auto& p : probes) EXPECT_NEAR(smooth.pixel(p.x, 8).g, p.grey, 1) << p.x;
    EXPECT_EQ(smooth.pixel(30, 8), (engine::Color{255, 0, 0, 255}));
    const engine::ImageData crisp = drawRow(texels, false, 10, 0, 10, 5);
    EXPECT_EQ(crisp.pixel(19, 8).g, 0);
    EXPECT_EQ(crisp.pixel(20, 8).g, 255);
}

TEST(GpuRules, RotatedImagesAreSampledWhereTheyAreDrawn) {
    // A 4 x 4 checker of 2 x 2 squares at five times its size, turned a hair: the squares still meet
    // at x = 20 and y = 15, and the image ends after pixel 29 (it once showed 3 pixels off).
    engine::ImageData checker(4, 4, {0, 0, 0, 255});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if ((x >= 2) != (y >= 2)) checker.setPixel(x, y, {255, 255, 255, 255});
    const engine::ImageData px = drawRow(checker, false, 5, 0.001f, 10, 5);
    const struct {
        int x, y, grey;
    } probes[] = {{12, 8, 0}, {19, 8, 0}, {21, 8, 255}, {28, 8, 255}, {12, 22, 255}, {19, 22, 255}, {21, 22, 0}, {28, 22, 0}};
    for (const auto& p : probes) EXPECT_EQ(px.pixel(p.x, p.y).g, p.grey) << p.x << "," << p.y;
    EXPECT_EQ(px.pixel(31, 8), (engine::Color{255, 0, 0, 255}));
}

TEST(GpuRules, AFadedDrawingLooksLikeTheFadedLiveContent) {
    // Drawings keep premultiplied colour: a half-transparent quad in a flattened container faded to
    // half shows the colour the live container shows.
    auto frame = [](bool flattened) {
        engine::HeadlessRenderer out(20, 20);
        engine::Stage stage(20, 20);
        stage.color = {0, 0, 255, 255};
        engine::Container box;
        engine::Quad q(10, 10, {255, 128, 0, 128});
        box.addChild(q);
        box.setAlpha(0.5f);
        if (flattened) box.flatten();
        stage.addChild(box);
        out.render(stage);
        return out.readPixels().pixel(5, 5);
    };
    const engine::Color live = frame(false), cached = frame(true);
    EXPECT_NEAR(live.r, 64, 1);
    EXPECT_NEAR(live.b, 191, 1);
    EXPECT_NEAR(cached.r, live.r, 1);
    EXPECT_NEAR(cached.g, live.g, 1);
    EXPECT_NEAR(cached.b, live.b, 1);
}

}  // namespace
