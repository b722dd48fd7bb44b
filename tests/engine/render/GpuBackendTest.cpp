// SDL's GL renderer, on Mesa's offscreen driver: drawings kept as render targets, and the headless picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/services/Services.h"

using namespace engine;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

// A 400 x 400 window (stage 100 x 100, four pixels a point) with no display server: SDL's offscreen
// video driver makes GL contexts through EGL. Frames are not presented, so they can be read back.
class OffscreenGl : public ::testing::Test {
protected:
    void SetUp() override {
        // Mesa's drivers keep a few allocations until exit, which the leak checker would report.
        if (kLeakChecked) GTEST_SKIP() << "GL drivers are not run under the leak checker";
        Services::installNull();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        AppOptions o;
        o.width = o.height = 400;
        o.stageWidth = o.stageHeight = 100;
        o.vsync = false;
        o.rememberWindow = false;
        app = std::make_unique<App>(o);
        backend = dynamic_cast<SdlRenderBackend*>(app->renderer());
        if (!backend || !backend->keepsDrawingsOnGpu())
            GTEST_SKIP() << "no accelerated renderer with render targets here: "
                         << (backend ? backend->driverDescription() : std::string("no renderer"));
        backend->setPresentOnEndFrame(false);
        app->stage().color = {0, 0, 255, 255};
    }
    void TearDown() override {
        app.reset();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Services::installNull();
    }

    std::vector<uint8_t> frame() {
        backend->render(app->stage());
        std::vector<uint8_t> px(400 * 400 * 4);
        EXPECT_TRUE(backend->readPixels(400, 400, px.data()));
        return px;
    }
    static int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int worst = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
        return worst;
    }

    std::unique_ptr<App> app;
    SdlRenderBackend* backend = nullptr;
};

TEST_F(OffscreenGl, AFlattenedContainerStaysOnTheGpuAndLooksLikeItsLiveContent) {
    // Faded, half-transparent content: the drawing's premultiplied colour must blend back as the live
    // content does. Two quads that do not overlap, so a group fade and child fades agree.
    Container box;
    Quad red(50, 50, {255, 0, 0, 160});
    red.setPosition(10, 10);
    Quad green(20, 20, {0, 255, 0, 255});
    green.setPosition(70, 70);
    box.addChild(red);
    box.addChild(green);
    box.setAlpha(0.5f);
    app->stage().addChild(box);
    const auto live = frame();
    box.flatten();
    const auto flat = frame();
    EXPECT_LE(largestDifference(live, flat), 1);
    EXPECT_EQ(backend->readBacks(), 0);
    EXPECT_EQ(backend->lastFrameStats().quads, 1);
    // Drawn again into the same render target, frame after frame.
    const int textures = backend->gpuTextureCount();
    for (int i = 0; i < 5; ++i) {
        box.flatten();
        frame();
    }
    EXPECT_EQ(backend->gpuTextureCount(), textures);
    // Lost with the device, the drawing is made again on the next frame.
    backend->releaseGpuTextures();
    EXPECT_LE(largestDifference(live, frame()), 1);
    EXPECT_EQ(backend->readBacks(), 0);
}

TEST_F(OffscreenGl, TheHeadlessPictureIsTheGpuOne) {
    // Smoothed, scaled, rotated and faded images and a flattened box, and one page drawn both smoothed
    // and crisp in the same frame (the GPU once sampled every draw of it the last way asked): within 3
    // levels everywhere.
    ImageData texels(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texels.setPixel(x, y, {static_cast<uint8_t>(x * 36), static_cast<uint8_t>(y * 36), 128, static_cast<uint8_t>(255 - x * 10)});
    auto tex = Texture::fromPage(TexturePage::fromImage(texels));
    Image scaled(tex), turned(tex), crisp(tex);
    scaled.setScale(3.3f);
    scaled.setPosition(5.3f, 4.7f);
    turned.setPivot(4, 4);
    turned.setRotation(0.6f);
    turned.setScale(4);
    turned.setPosition(60, 30);
    turned.setAlpha(0.7f);
    crisp.setSmoothing(false);
    crisp.setScale(2.5f);
    crisp.setPosition(10.4f, 60.6f);
    Container box;
    Image boxed(tex);
    boxed.setScale(2);
    box.addChild(boxed);
    box.setPosition(60, 62);
    box.setAlpha(0.6f);
    box.flatten();
    for (DisplayObject* o : std::initializer_list<DisplayObject*>{&scaled, &turned, &crisp, &box}) app->stage().addChild(*o);
    const auto gpu = frame();
    HeadlessRenderer headless(400, 400);
    headless.render(app->stage());
    const ImageData soft = headless.readPixels();
    EXPECT_LE(largestDifference(gpu, soft.rgba), 3);
}

}  // namespace
