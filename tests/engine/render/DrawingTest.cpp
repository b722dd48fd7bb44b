// What frames look like: clipping, tint, alpha down the tree, smoothing, letterboxing, lost textures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/display/ColorMatrixFilter.h"
#include "engine/display/Image.h"
#include "engine/display/NineSliceImage.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderContext.h"

using namespace engine;

namespace {

// Renders small scenes made of flat colours or a few hand-set texels, then compares pixels with
// positions and levels worked out by hand; the rotated clip is read from a draw list instead. Most
// scenes share a stage and renderer of 64 by 64, so one stage unit is one pixel, while the
// letterbox, large-quad and whole-pixel tests make their own. Objects join the tree by reference
// and are changed between renders, so a second render shows the tree as it then stands. Where no
// stage colour is set, the background is opaque black.
TextureRef solid(Color c, int w = 8, int h = 8) { return Texture::fromPage(TexturePage::fromImage(ImageData(w, h, c))); }

class Frame : public ::testing::Test {
protected:
    HeadlessRenderer out{64, 64};
    Stage stage{64, 64};
    // The renderer lives as long as the test, so a second call draws with whatever it kept from
    // the first.
    ImageData draw() {
        out.render(stage);
        return out.readPixels();
    }
};

TEST_F(Frame, ClipRectCutsChildrenInPixels) {
    Container strip;
    strip.setPosition(10, 10);
    strip.setClipRect(Rect{0, 0, 20, 10});
    // Placed at -5,-5 in the strip, the quad covers 5 to 64 across and 5 to 34 down. It overhangs
    // the clip, which is columns 10 to 29 and rows 10 to 19, on all four sides, so the edges
    // probed below are the clip's and not the quad's.
    Quad wide(60, 30, {255, 0, 0, 255});
    wide.setPosition(-5, -5);
    strip.addChild(wide);
    stage.addChild(strip);
    const ImageData px = draw();
    EXPECT_EQ(px.pixel(10, 10), (Color{255, 0, 0, 255}));
    EXPECT_EQ(px.pixel(29, 19), (Color{255, 0, 0, 255}));
    EXPECT_EQ(px.pixel(30, 15), (Color{0, 0, 0, 255}));
    EXPECT_EQ(px.pixel(15, 20), (Color{0, 0, 0, 255}));
    EXPECT_EQ(px.pixel(9, 15), (Color{0, 0, 0, 255}));
    // Nested clips intersect.
    Container inner;
    // On the stage this clip spans columns 25 to 44 and rows 10 to 14; cut by the strip's clip,
    // columns 25 to 29 remain.
    inner.setClipRect(Rect{15, 0, 20, 5});
    strip.addChild(inner);
    // The quad moves from the strip to the inner container. Were it still drawn by the strip as
    // well, pixel 27,16 would be red, being inside the outer clip.
    inner.addChild(wide);
    const ImageData nested = draw();
    EXPECT_EQ(nested.pixel(27, 12), (Color{255, 0, 0, 255}));
    EXPECT_EQ(nested.pixel(27, 16), (Color{0, 0, 0, 255}));
    EXPECT_EQ(nested.pixel(31, 12), (Color{0, 0, 0, 255}));
}

TEST_F(Frame, RotatedClipIsItsBoundingBox) {
    DrawList list;
    // The rotation applies first and the translation second, so the square turns about its own
    // centre and lands at 32,32.
    RenderContext ctx(list, nullptr, Matrix::translation(32, 32) * Matrix::rotation(std::numbers::pi_v<float> / 4));
    ctx.pushClip({-5, -5, 10, 10});
    const auto clip = list.currentClip();
    ASSERT_TRUE(clip);
    // A corner of the 10 by 10 square lies 5 * sqrt(2), about 7.07, from its centre. Turned by 45
    // degrees the corners point along the axes, so the box runs from about 24.93 to 39.07.
    const float half = 5 * std::sqrt(2.0f);
    EXPECT_NEAR(clip->x, 32 - half, 1e-4);
    EXPECT_NEAR(clip->width, 2 * half, 1e-4);
}

TEST_F(Frame, TintAndAlphaMultiplyDownTheTree) {
    Container outer, inner;
    outer.setAlpha(0.5f);
    inner.setAlpha(0.5f);
    Image img(solid({255, 255, 255, 255}));
    img.setColor({255, 0, 0, 255});
    stage.addChild(outer);
    outer.addChild(inner);
    inner.addChild(img);
    const Color c = draw().pixel(2, 2);
    EXPECT_NEAR(c.r, 64, 2);  // white tinted red at a quarter opacity over black
    EXPECT_EQ(c.g, 0);
    // Hiding a container hides what is below it, though the image itself stays visible.
    inner.setVisible(false);
    EXPECT_EQ(draw().pixel(2, 2), (Color{0, 0, 0, 255}));
}

TEST_F(Frame, SmoothingOffKeepsHardTexelEdges) {
    ImageData two(2, 1);
    two.setPixel(0, 0, {0, 0, 0, 255});
    two.setPixel(1, 0, {255, 255, 255, 255});
    auto tex = Texture::fromPage(TexturePage::fromImage(two));
    Image img(tex);
    img.setScale(16);  // 32 x 16 pixels
    stage.addChild(img);
    img.setSmoothing(false);
    const ImageData hard = draw();
    EXPECT_EQ(hard.pixel(14, 8).r, 0);
    EXPECT_EQ(hard.pixel(17, 8).r, 255);
    img.setSmoothing(true);
    const ImageData soft = draw();
    // The texel centres are now at x = 8 and x = 24, and pixels between them blend. Pixel 14
    // samples at 14.5, about 0.41 of the way to white, and pixel 17 at 17.5, about 0.59.
    EXPECT_GT(soft.pixel(14, 8).r, 0);
    EXPECT_LT(soft.pixel(17, 8).r, 255);
}

TEST_F(Frame, NineSliceDrawsCornersUnstretched) {
    // A 12 x 12 texture: 4-pixel red border, green centre.
    ImageData img(12, 12, {255, 0, 0, 255});
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x) img.setPixel(x, y, {0, 255, 0, 255});
    auto tex = Texture::fromPage(TexturePage::fromImage(img));
    NineSliceImage panel(tex, {4, 4, 4, 4}, 40, 30);
    // With smoothing on, red and green would blend where the slices meet and the exact colours
    // below would not hold.
    panel.setSmoothing(false);
    panel.setPosition(5, 5);
    stage.addChild(panel);
    // The panel covers columns 5 to 44 and rows 5 to 34. Its corners keep their 4 pixels, so the
    // green centre stretches over columns 9 to 40 and rows 9 to 30.
    const ImageData px = draw();
    EXPECT_EQ(px.pixel(8, 8), (Color{255, 0, 0, 255}));    // corner
    EXPECT_EQ(px.pixel(9, 9), (Color{0, 255, 0, 255}));    // centre starts 4 in
    EXPECT_EQ(px.pixel(40, 30), (Color{0, 255, 0, 255}));  // centre ends 4 before the edge
    EXPECT_EQ(px.pixel(41, 31), (Color{255, 0, 0, 255}));
    EXPECT_EQ(px.pixel(45, 20), (Color{0, 0, 0, 255}));
}

TEST(Letterbox, StageKeepsItsAspectCentredInTheOutput) {
    HeadlessRenderer out(200, 100);  // twice as wide as the stage's aspect
    Stage stage(100, 100);
    stage.color = {0, 0, 255, 255};
    Quad q(100, 100, {255, 255, 255, 255});
    stage.addChild(q);
    // The height limits the scale to 1, which leaves 100 spare columns, 50 on each side. The stage
    // fills columns 50 to 149 and its colour fills the bars.
    out.render(stage);
    const ImageData px = out.readPixels();
    EXPECT_EQ(px.pixel(49, 50), (Color{0, 0, 255, 255}));
    EXPECT_EQ(px.pixel(50, 50), (Color{255, 255, 255, 255}));
    EXPECT_EQ(px.pixel(149, 50), (Color{255, 255, 255, 255}));
    EXPECT_EQ(px.pixel(150, 50), (Color{0, 0, 255, 255}));
    // The same 50-pixel offset is taken off the way back: 150 - 50 = 100, the stage's right edge.
    const Point p = stage.pixelsToStage({150, 100}, 200, 100);
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 100);
}

TEST_F(Frame, LostTexturesAreUploadedAgainFromTheirPages) {
    Image img(solid({10, 200, 30, 255}));
    stage.addChild(img);
    const Color before = draw().pixel(3, 3);
    // The page keeps its pixels on the CPU, so the next draw can make the texture again with the
    // same colour.
    out.releaseGpuTextures();
    EXPECT_EQ(draw().pixel(3, 3), before);
    // A page edited on the CPU is uploaded again.
    img.texture()->page->editImage().fill({200, 10, 30, 255});
    EXPECT_EQ(draw().pixel(3, 3), (Color{200, 10, 30, 255}));
}

TEST_F(Frame, FilterInsideAFlattenedContainer) {
    Container box;
    Image img(solid({255, 0, 0, 255}));
    auto grey = std::make_shared<ColorMatrixFilter>();
    grey->greyscale();
    img.setFilter(grey);
    box.addChild(img);
    box.flatten();
    stage.addChild(box);
    const Color c = draw().pixel(3, 3);
    EXPECT_EQ(c.r, c.g);
    // Greyscale gives red a weight of about 0.299, and 0.299 * 255 is about 76. Unfiltered red
    // would fail the equality above.
    EXPECT_NEAR(c.r, 76, 2);
}

// A null texture is a valid state: the image has no width and adds no quad to the frame.
TEST_F(Frame, ImageWithoutTextureDrawsNothing) {
    Image img(nullptr);
    stage.addChild(img);
    EXPECT_EQ(draw().pixel(0, 0), (Color{0, 0, 0, 255}));
    EXPECT_EQ(out.lastFrameStats().quads, 0);
    EXPECT_FLOAT_EQ(img.width(), 0);
}

}  // namespace

namespace {

// SDL's software renderer crashes on large rotated or mirrored quads; they are drawn in pieces.
TEST(SoftwareRenderer, LargeMirroredQuadsDrawWithoutCrashing) {
    HeadlessRenderer out(320, 200);
    Stage stage(320, 200);
    Image img(solid({0, 200, 0, 255}, 1000, 100));
    img.setScale(8);
    // This must follow setScale, which sets both axes. The image is then 8000 wide and runs left
    // from its position, from -6500 to 1500, so it still covers the output.
    img.setScaleX(-8);
    img.setPosition(1500, 0);
    stage.addChild(img);
    out.render(stage);
    EXPECT_EQ(out.readPixels().pixel(10, 10), (Color{0, 200, 0, 255}));
}

TEST(SoftwareRenderer, LargeRotatedQuadsDrawWithoutCrashing) {
    HeadlessRenderer out(320, 200);
    Stage stage(320, 200);
    Image img(solid({0, 200, 0, 255}, 1000, 1000));
    // The pivot is in unscaled texture units, so the image's centre lands on the output's centre
    // and its 3000-pixel sides cover every corner at this angle.
    img.setPivot(500, 500);
    img.setPosition(160, 100);
    img.setRotation(0.3f);
    img.setScale(3);
    stage.addChild(img);
    Quad band(4000, 60, {200, 0, 0, 255});
    band.setPivot(2000, 30);
    band.setPosition(160, 100);
    band.setRotation(-0.7f);
    stage.addChild(band);
    out.render(stage);
    ImageData px = out.readPixels();
    EXPECT_EQ(px.pixel(160, 100), (Color{200, 0, 0, 255}));
    // This pixel is about 165 from the band's centre line, and the band reaches only 30 to each
    // side, so the image shows.
    EXPECT_EQ(px.pixel(10, 10), (Color{0, 200, 0, 255}));
    // The same inside a drawing made into a texture larger than the output.
    Container box;
    // The box goes below the band; on top, its green drawing would hide the band at 160,100.
    stage.addChildAt(box, 0);
    stage.removeChild(img);
    box.addChild(img);
    img.setScale(1);
    img.setRotation(0.3f);
    box.flatten();
    out.render(stage);
    px = out.readPixels();
    EXPECT_EQ(px.pixel(160, 100), (Color{200, 0, 0, 255}));
    EXPECT_EQ(px.pixel(60, 100), (Color{0, 200, 0, 255}));
}

}  // namespace

namespace {

// Upright quads cover the pixels whose centres they cover, as a GPU fills them: an edge at 10.4 starts
// at pixel 10, one at 10.6 at pixel 11, and one exactly on a centre (10.5) keeps that pixel.
TEST(WholePixels, UprightQuadsCoverThePixelsWhoseCentresTheyCover) {
    const struct {
        float x, width;
        int first, last;  // covered columns
    } cases[] = {{10.0f, 5.0f, 10, 14}, {10.4f, 5.0f, 10, 14}, {10.5f, 5.0f, 10, 14}, {10.6f, 5.0f, 11, 15},
                 {10.6f, 4.8f, 11, 14}, {10.2f, 0.2f, -1, -1}};
    for (const auto& c : cases) {
        HeadlessRenderer out(32, 8);
        Stage stage(32, 8);
        Quad q(c.width, 8, {255, 255, 255, 255});
        q.setX(c.x);
        stage.addChild(q);
        out.render(stage);
        const ImageData px = out.readPixels();
        int first = -1, last = -1;
        for (int x = 0; x < 32; ++x)
            if (px.pixel(x, 4).r == 255) {
                if (first < 0) first = x;
                last = x;
            }
        EXPECT_EQ(first, c.first) << c.x << " + " << c.width;
        EXPECT_EQ(last, c.last) << c.x << " + " << c.width;
    }
}

TEST(WholePixels, ASmoothedImageAtAFractionalPlaceIsNotBlurred) {
    // Snapped first, a texel-sized image samples its texels exactly instead of between two of them.
    ImageData stripes(4, 1, {0, 0, 0, 255});
    stripes.setPixel(1, 0, {255, 255, 255, 255});
    stripes.setPixel(3, 0, {255, 255, 255, 255});
    HeadlessRenderer out(16, 4);
    Stage stage(16, 4);
    Image img(Texture::fromPage(TexturePage::fromImage(stripes)));
    img.setSmoothing(true);
    // The image snaps to 2,1. Unsnapped, pixel 3 would sample 1.2 texels in, 0.7 of the way from
    // the black centre to the white one, and give about 178 instead of 255.
    img.setPosition(2.3f, 1.2f);
    stage.addChild(img);
    out.render(stage);
    const ImageData px = out.readPixels();
    EXPECT_EQ(px.pixel(2, 1).r, 0);
    EXPECT_EQ(px.pixel(3, 1).r, 255);
    EXPECT_EQ(px.pixel(4, 1).r, 0);
    EXPECT_EQ(px.pixel(5, 1).r, 255);
}

}  // namespace
