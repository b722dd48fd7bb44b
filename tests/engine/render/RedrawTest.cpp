// Frames are drawn only when something shown changed: an idle scene is drawn once and then left alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../text/MonoFont.h"
#include "engine/app/FrameLoop.h"
#include "engine/display/ColorMatrixFilter.h"
#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/CountingBackend.h"
#include "engine/services/Services.h"
#include "engine/text/FontRegistry.h"

using namespace engine;

namespace {

// Runs a frame loop over a small scene with a backend that counts the frames it is asked to draw,
// and checks which changes cause a draw. The constructor builds the scene and runs one frame, so
// the tests start from a picture already drawn and count only what follows. The loop takes the
// stage and the backend, which are declared before it and so outlive it. A test changes something
// between frames, or schedules the change on the juggler, then runs more frames and compares the
// count.
struct Redraw : ::testing::Test {
    Stage stage{200, 100};
    CountingBackend backend{200, 100};
    std::unique_ptr<FrameLoop> loop;
    Container box;
    Quad quad{10, 10, {255, 0, 0, 255}};
    Image image{Texture::fromPage(TexturePage::blank(4, 4))};
    std::shared_ptr<ColorMatrixFilter> grey = std::make_shared<ColorMatrixFilter>();

    Redraw() {
        Services::installNull();
        loop = std::make_unique<FrameLoop>(stage, &backend);
        stage.addChild(box);
        box.addChild(quad);
        box.addChild(image);
        image.setFilter(grey);
        loop->runFrames(1);
    }
    ~Redraw() override { Services::installNull(); }

    // Frames drawn by `frames` more frames.
    int64_t drawnOver(int frames) {
        const int before = backend.framesDrawn();
        loop->runFrames(frames);
        // The loop's own count must agree with the backend's on every call, so a frame cannot be
        // counted as drawn without reaching the backend.
        EXPECT_EQ(loop->framesDrawn(), backend.framesDrawn());
        return backend.framesDrawn() - before;
    }
};

TEST_F(Redraw, AnUnchangedSceneIsDrawnOnce) {
    EXPECT_EQ(backend.framesDrawn(), 1);
    EXPECT_EQ(drawnOver(30), 0);
    EXPECT_FALSE(loop->drewLastFrame());
    // One frame from the constructor plus the 30 above.
    EXPECT_EQ(loop->frameCount(), 31);  // the frames still ran: clock, touches, callbacks
}

TEST_F(Redraw, EachKindOfChangeDrawsOneFrame) {
    FontRegistry& fonts = FontRegistry::shared();
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a property deep in the tree", [&] { quad.setX(3); }},
        {"a colour", [&] { quad.setColor({0, 255, 0, 255}); }},
        {"an object added", [&] { box.addOwnedChild(std::make_unique<Quad>(2, 2)); }},
        {"an object removed", [&] { box.removeChild(quad); }},
        {"an object destroyed", [&] { box.removeChildAt(box.numChildren() - 1); }},
        {"flattened", [&] { box.flatten(); }},
        {"released", [&] { box.unflatten(); }},
        {"a filter's settings", [&] { grey->greyscale(); }},
        {"a page's pixels", [&] { image.texture()->page->editImage().fill({9, 9, 9, 255}); }},
        {"a font registered", [&] { fonts.registerFont("redraw-test-font", std::make_shared<testing_fonts::MonoFont>()); }},
        {"the stage colour", [&] { stage.color = {1, 2, 3, 255}; }},
        {"the output size", [&] { backend.setOutputSize(300, 100); }},
        {"a lost device", [&] { backend.releaseGpuTextures(); }},
        {"a touch", [&] { loop->touches().touchBegin(0, 5, 5); }},
        {"a request", [&] { loop->requestRedraw(); }},
    };
    // The cases share one scene and run in order, each starting from what the last one left. The
    // object destroyed is the owned quad added two cases earlier, and the box is unflattened
    // before the filter and page under it change. Three frames with one draw show both that the
    // change is noticed and that it is then settled.
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(drawnOver(3), 1) << c.name;
    }
}

TEST_F(Redraw, AMovingTweenDrawsEveryFrameUntilItEnds) {
    // Six frames just cover the 0.1 seconds, about a sixtieth of a second each. The linear
    // transition moves the quad in each of them, and the last one draws the end position.
    const auto move = loop->juggler().tween(quad, 0.1, {.transition = "linear"}).moveTo(100, 0);
    EXPECT_EQ(drawnOver(6), 6);
    EXPECT_FLOAT_EQ(quad.x(), 100);
    EXPECT_EQ(drawnOver(10), 0);
    // A delayed call that changes nothing visible draws nothing; one that moves something does.
    int calls = 0;
    const auto count = loop->juggler().delayCall(0.05, [&] { ++calls; });
    EXPECT_EQ(drawnOver(6), 0);
    EXPECT_EQ(calls, 1);
    const auto drop = loop->juggler().delayCall(0.05, [&] { quad.setY(7); });
    // The call falls due partway through the six frames, and only the frame that sees the new
    // position draws.
    EXPECT_EQ(drawnOver(6), 1);
}

TEST_F(Redraw, ChangesToObjectsOffTheStageDoNotDraw) {
    Quad loose(5, 5);
    loose.setX(40);
    Container detached;
    detached.addChild(loose);
    loose.setScale(2);
    EXPECT_EQ(drawnOver(3), 0);
    // Attaching the container is itself the change: its earlier edits appear together in a single
    // draw.
    stage.addChild(detached);
    EXPECT_EQ(drawnOver(3), 1);
}

}  // namespace
