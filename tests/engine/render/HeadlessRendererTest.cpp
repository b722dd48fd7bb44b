// The headless renderer: real pixels from the software renderer, probed at positions from the layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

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
