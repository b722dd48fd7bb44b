// Flattened containers and filters: cached drawings give the live pixels and are rebuilt when stale.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/display/ColorMatrixFilter.h"
#include "engine/display/DropShadowFilter.h"
#include "engine/display/Image.h"
#include "engine/display/NineSliceImage.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/CountingBackend.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderContext.h"

using namespace engine;

namespace {

// A 16 x 16 texture with four coloured quarters and a half-transparent diagonal, so that position,
// orientation and blending all show in the pixels.
TextureRef quarters() {
    ImageData img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Color c = x < 8 ? (y < 8 ? Color{255, 0, 0, 255} : Color{0, 255, 0, 255})
                            : (y < 8 ? Color{0, 0, 255, 255} : Color{255, 255, 0, 255});
            if (x == y) c.a = 128;
            img.setPixel(x, y, c);
        }
    return Texture::fromPage(TexturePage::fromImage(std::move(img)));
}

// A little scene: images (one mirrored), a half-transparent quad, a clipped child, optionally a scaled image.
void buildScene(Container& box, const TextureRef& tex, bool withScaled) {
    auto& a = box.addOwnedChild(std::make_unique<Image>(tex));
    a.setPosition(2, 3);
    auto& b = box.addOwnedChild(std::make_unique<Image>(tex));
    b.setPosition(40, 3);
    b.setScaleX(-1);
    if (withScaled) {
        auto& c = box.addOwnedChild(std::make_unique<Image>(tex));
        c.setPosition(44, 0);
        c.setScale(2);
    }
    auto& q = box.addOwnedChild(std::make_unique<Quad>(10, 6, Color{200, 100, 50, 160}));
    q.setPosition(10, 12);
    auto& clipped = box.addOwnedChild(std::make_unique<Container>());
    clipped.setPosition(0, 24);
    clipped.setClipRect(Rect{0, 0, 20, 5});
    clipped.addOwnedChild(std::make_unique<Image>(tex));
}

struct Difference {
    int largest = 0;
    double share = 0;  // of pixels that differ by more than 2
};

Difference compare(const ImageData& a, const ImageData& b) {
    Difference d;
    size_t at = 0, differing = 0;
    for (size_t p = 0; p * 4 < a.rgba.size() && p * 4 < b.rgba.size(); ++p) {
        int worst = 0;
        for (size_t k = 0; k < 4; ++k) worst = std::max(worst, std::abs(a.rgba[p * 4 + k] - b.rgba[p * 4 + k]));
        if (worst > 2) ++differing;
        if (worst > d.largest) {
            d.largest = worst;
            at = p;
        }
    }
    d.share = a.rgba.empty() ? 0 : static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
    if (d.largest > 2 && a.width > 0)
        std::printf("largest difference %d at %d,%d\n", d.largest, static_cast<int>(at % a.width), static_cast<int>(at / a.width));
    return d;
}

ImageData renderOnce(HeadlessRenderer& out, Stage& stage) {
    out.render(stage);
    return out.readPixels();
}

TEST(Flatten, GivesTheSamePixelsAsTheLiveContainer) {
    const auto tex = quarters();
    HeadlessRenderer out(100, 60);
    Stage stage(100, 60);
    stage.color = {30, 30, 60, 255};
    Container box;
    box.setPosition(7, 5);
    buildScene(box, tex, false);
    stage.addChild(box);
    const ImageData live = renderOnce(out, stage);
    box.flatten();
    const ImageData flat = renderOnce(out, stage);
    EXPECT_EQ(out.lastFrameStats().quads, 1);
    // Colours went through a premultiplied read-back; only half-transparent pixels may round.
    EXPECT_LE(compare(live, flat).largest, 2);
    box.unflatten();
    EXPECT_EQ(compare(live, renderOnce(out, stage)).largest, 0);
    EXPECT_GT(out.lastFrameStats().quads, 1);
}

TEST(Flatten, DrawsAtTheOutputResolution) {
    // At twice the resolution the cached drawing is made with twice the pixels. Smoothed scaling filters
    // the half-transparent diagonal once live and twice through the drawing, so those few pixels may differ.
    const auto tex = quarters();
    HeadlessRenderer out(200, 120);
    Stage stage(100, 60);
    Container box;
    box.setPosition(7, 5);
    buildScene(box, tex, true);
    stage.addChild(box);
    const ImageData live = renderOnce(out, stage);
    box.flatten();
    const ImageData flat = renderOnce(out, stage);
    EXPECT_LT(compare(live, flat).share, 0.01);
}

TEST(Flatten, IgnoresChangesUntilFlattenedAgain) {
    const auto tex = quarters();
    HeadlessRenderer out(40, 40);
    Stage stage(40, 40);
    Container box;
    auto& img = box.addOwnedChild(std::make_unique<Image>(tex));
    stage.addChild(box);
    box.flatten();
    renderOnce(out, stage);
    img.setColor({0, 0, 0, 255});
    EXPECT_EQ(renderOnce(out, stage).pixel(2, 5), (Color{255, 0, 0, 255}));
    box.flatten();
    EXPECT_EQ(renderOnce(out, stage).pixel(2, 5), (Color{0, 0, 0, 255}));
}

TEST(Flatten, SurvivesALostContext) {
    const auto tex = quarters();
    HeadlessRenderer out(40, 40);
    Stage stage(40, 40);
    Container box;
    buildScene(box, tex, true);
    stage.addChild(box);
    box.flatten();
    const ImageData before = renderOnce(out, stage);
    out.releaseGpuTextures();
    EXPECT_EQ(compare(before, renderOnce(out, stage)).largest, 0);
}

TEST(ColorMatrix, GreyscaleOfAColouredImageGivesGreyPixels) {
    const auto tex = quarters();
    HeadlessRenderer out(32, 32);
    Stage stage(32, 32);
    stage.color = {0, 0, 0, 255};
    Image img(tex);
    img.setScale(2);
    auto grey = std::make_shared<ColorMatrixFilter>();
    grey->greyscale();
    img.setFilter(grey);
    stage.addChild(img);
    const ImageData px = renderOnce(out, stage);
    struct Probe {
        int x, y;
        Color source;
    } probes[] = {{4, 12, {255, 0, 0, 255}}, {4, 20, {0, 255, 0, 255}}, {20, 4, {0, 0, 255, 255}}, {20, 28, {255, 255, 0, 255}}};
    for (const auto& p : probes) {
        const Color c = px.pixel(p.x, p.y);
        EXPECT_EQ(c.r, c.g) << p.x << "," << p.y;
        EXPECT_EQ(c.g, c.b) << p.x << "," << p.y;
        const float luma = 0.299f * p.source.r + 0.587f * p.source.g + 0.114f * p.source.b;
        EXPECT_NEAR(c.r, luma, 2) << p.x << "," << p.y;
    }
}

TEST(ColorMatrix, SaturationMinusOneIsGreyscaleAndIdentityChangesNothing) {
    ColorMatrixFilter a, b, id;
    a.adjustSaturation(-1);
    b.greyscale();
    EXPECT_EQ(a.matrix(), b.matrix());
    EXPECT_EQ(id.transform({12, 200, 99, 77}), (Color{12, 200, 99, 77}));
    ColorMatrixFilter inv;
    inv.invert();
    EXPECT_EQ(inv.transform({0, 255, 100, 255}), (Color{255, 0, 155, 255}));
}

// A white 20 x 20 square on a grey stage, with a filter; returns the frame.
ImageData squareWithShadow(const DropShadowFilter& f) {
    HeadlessRenderer out(60, 60);
    Stage stage(60, 60);
    stage.color = {128, 128, 128, 255};
    Quad q(20, 20, {255, 255, 255, 255});
    q.setPosition(20, 20);
    q.setFilter(std::make_shared<DropShadowFilter>(f));
    stage.addChild(q);
    out.render(stage);
    return out.readPixels();
}

TEST(DropShadow, OuterShadowFallsAlongTheAngle) {
    DropShadowFilter f(4, 45, {0, 0, 0, 255}, 1, 1);
    const ImageData px = squareWithShadow(f);
    EXPECT_EQ(px.pixel(30, 30), (Color{255, 255, 255, 255}));  // the object itself
    EXPECT_EQ(px.pixel(42, 42), (Color{0, 0, 0, 255}));        // shadow below right
    EXPECT_EQ(px.pixel(18, 18), (Color{128, 128, 128, 255}));  // nothing above left
    f.setAngle(225);
    EXPECT_EQ(squareWithShadow(f).pixel(18, 18), (Color{0, 0, 0, 255}));
}

TEST(DropShadow, AlphaBlurAndKnockout) {
    DropShadowFilter f(4, 90, {0, 0, 0, 255}, 0.5f, 1);
    EXPECT_NEAR(squareWithShadow(f).pixel(30, 42).r, 64, 2);  // half-opaque black over grey
    f.setAlpha(1);
    f.setBlur(6);
    f.setQuality(2);
    const ImageData blurred = squareWithShadow(f);
    // Soft edge: darker towards the shadow's middle, lighter out at its edge.
    EXPECT_LT(blurred.pixel(30, 41).r, blurred.pixel(30, 45).r);
    EXPECT_GT(blurred.pixel(30, 45).r, 0);
    f.setBlur(1);
    f.setKnockout(true);
    const ImageData knocked = squareWithShadow(f);
    EXPECT_EQ(knocked.pixel(30, 30), (Color{128, 128, 128, 255}));  // object hidden, no shadow under it
    EXPECT_EQ(knocked.pixel(30, 42), (Color{0, 0, 0, 255}));
}

TEST(DropShadow, InnerShadowStaysInsideTheEdgesFacingAwayFromTheLight) {
    DropShadowFilter f(3, 45, {0, 0, 0, 255}, 1, 1, 1, 1, true);
    const ImageData px = squareWithShadow(f);
    EXPECT_EQ(px.pixel(21, 30), (Color{0, 0, 0, 255}));        // inside, near the left edge
    EXPECT_EQ(px.pixel(30, 21), (Color{0, 0, 0, 255}));        // inside, near the top edge
    EXPECT_EQ(px.pixel(38, 38), (Color{255, 255, 255, 255}));  // inside, lower right: lit
    EXPECT_EQ(px.pixel(42, 42), (Color{128, 128, 128, 255}));  // never outside
    f.setKnockout(true);
    const ImageData ko = squareWithShadow(f);
    EXPECT_EQ(ko.pixel(21, 30), (Color{0, 0, 0, 255}));
    EXPECT_EQ(ko.pixel(38, 38), (Color{128, 128, 128, 255}));
}

TEST(FilterCache, RebuiltOnlyWhenTheSubtreeOrParametersChange) {
    CountingBackend backend(100, 100);
    Stage stage(100, 100);
    Container panel;
    auto& q = panel.addOwnedChild(std::make_unique<Quad>(10, 10));
    auto shadow = std::make_shared<DropShadowFilter>();
    panel.setFilter(shadow);
    stage.addChild(panel);
    backend.render(stage);
    EXPECT_EQ(backend.texturesRendered(), 1);
    backend.render(stage);
    panel.setPosition(30, 30);  // moving the filtered object itself keeps its drawing
    panel.setAlpha(0.5f);
    backend.render(stage);
    EXPECT_EQ(backend.texturesRendered(), 1);
    q.setPosition(2, 0);  // a change inside does not
    backend.render(stage);
    EXPECT_EQ(backend.texturesRendered(), 2);
    shadow->setDistance(8);
    backend.render(stage);
    EXPECT_EQ(backend.texturesRendered(), 3);
    panel.setRequiresRedraw();
    backend.render(stage);
    EXPECT_EQ(backend.texturesRendered(), 4);
    EXPECT_EQ(backend.lastFrameStats().quads, 1);
}

}  // namespace

namespace {

TEST(Flatten, ADrawingMadeByOneBackendIsNotShownByAnother) {
    // The counting backend makes blank drawings; a real frame afterwards must draw the content.
    Stage stage(20, 20);
    Container box;
    Quad q(10, 10, {255, 0, 0, 255});
    box.addChild(q);
    box.flatten();
    stage.addChild(box);
    CountingBackend counting(20, 20);
    counting.render(stage);
    HeadlessRenderer out(20, 20);
    out.render(stage);
    EXPECT_EQ(out.readPixels().pixel(5, 5), (Color{255, 0, 0, 255}));
}

}  // namespace

namespace {

TEST(CachedDrawing, RedrawnAfterALostDeviceAndWhenAFilterChanges) {
    CountingBackend backend(100, 100);
    Stage stage(100, 100);
    Container board;
    board.addOwnedChild(std::make_unique<Quad>(10, 10));
    board.flatten();
    Quad card(10, 10);
    auto grey = std::make_shared<ColorMatrixFilter>();
    card.setFilter(grey);
    stage.addChild(board);
    stage.addChild(card);
    backend.render(stage);
    backend.render(stage);
    EXPECT_EQ(backend.texturesRendered(), 2);
    // Render targets die with the device: both drawings are made again on the next frame.
    backend.releaseGpuTextures();
    backend.render(stage);
    EXPECT_EQ(backend.texturesRendered(), 4);
    grey->greyscale();
    backend.render(stage);
    EXPECT_EQ(backend.texturesRendered(), 5);
    grey->concat({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});  // the identity changes nothing
    backend.render(stage);
    EXPECT_EQ(backend.texturesRendered(), 5);
}

TEST(CachedDrawing, ADrawingKeptOnTheGpuIsFadedOnAllFourChannels) {
    // Its colours are premultiplied, so half opacity halves the tint's colour as well as its alpha.
    const auto page = TexturePage::onGpu(8, 8, 1);
    DrawList list;
    RenderContext ctx(list, nullptr, Matrix{}, 0.5f);
    ctx.addQuad(page.get(), {0, 0, 8, 8}, {0, 0, 1, 1}, Color{}, false);
    ctx.addQuad(nullptr, {0, 0, 8, 8}, {0, 0, 1, 1}, Color{}, false);
    ASSERT_EQ(list.vertices().size(), 8u);
    EXPECT_EQ(list.vertices()[0].color, (Color{128, 128, 128, 128}));
    EXPECT_EQ(list.vertices()[4].color, (Color{255, 255, 255, 128}));
}

}  // namespace
