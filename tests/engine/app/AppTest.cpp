// The app headless: frame order, platform input to touches, pinch, shortcuts, focus, clock, pixels.
#include "engine/app/App.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/input/PinchEmulator.h"
#include "engine/input/TouchEvent.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/http/FakeHttpClient.h"
#include "engine/store/MemoryStore.h"
#include "engine/sound/RecordingSoundSystem.h"
#include "engine/services/Services.h"
#include "engine/clock/VirtualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::App;
using engine::AppOptions;
using engine::FramePhase;
using engine::Point;
using engine::Touch;
using engine::TouchEvent;
using engine::TouchPhase;

// A headless app whose 400 x 200 stage is letterboxed into 800 x 800 pixels:
// scale 2, the stage's top edge at pixel row 200.
class HeadlessApp : public ::testing::Test {
protected:
    // The smaller of 800 / 400 = 2 and 800 / 200 = 4 sets the scale. The stage then covers 400
    // pixel rows, and the other 400 are split into 200 above and 200 below. Tests also use these
    // options to build a further app.
    static AppOptions options() {
        AppOptions o;
        o.headless = true;
        o.stageWidth = 400;
        o.stageHeight = 200;
        o.width = 800;
        o.height = 800;
        return o;
    }

    HeadlessApp() {
        app = std::make_unique<App>(options());
        // Touches are stored by value, so tests can examine them after the event is over. The list
        // grows over all frames of a test and is not cleared between them.
        app->stage().addTouchListener([this](TouchEvent& e) {
            for (const Touch& t : e.touches()) seen.push_back(t);
        });
    }
    std::unique_ptr<App> app;
    std::vector<Touch> seen;
};

TEST_F(HeadlessApp, EachFrameRunsEventsTouchesClockHttpRenderInThatOrder) {
    std::vector<std::string> log;
    app->loop().setPhaseObserver([&](FramePhase p) {
        // Indexed by the enum value, so the names must stay in the order of the FramePhase
        // enumerators.
        static const char* names[] = {"events", "touches", "clock", "http", "render"};
        log.push_back(names[static_cast<int>(p)]);
    });
    auto& http = engine::services().setHttp(std::make_unique<engine::FakeHttpClient>());
    // The answer is ready before the request is posted, yet the callback must wait for the http
    // phase.
    http.scriptAnswer(engine::FakeHttpClient::answer(200, "{}"));
    http.post("https://127.0.0.1/x", {}, "", [&](const engine::HttpResponse&) { log.push_back("http answer"); }).release();
    app->stage().addTouchListener([&](TouchEvent&) { log.push_back("touch listener"); });
    // Due on the very first frame, which makes the work of the clock phase visible in the log.
    app->juggler().delayCall(0.0, [&] { log.push_back("delayed call"); }).release();
    app->pushMouseButton(400, 400, true);  // input queued before the frame

    app->runFrames(1);
    // The observer hears of a phase before its work is done, so each name stands ahead of what
    // that phase triggers. The mouse press pushed earlier reaches the listener only in the touches
    // phase.
    EXPECT_EQ(log, (std::vector<std::string>{"events", "touches", "touch listener", "clock", "delayed call", "http",
                                             "http answer", "render"}));
}

TEST_F(HeadlessApp, MouseIsTouchZeroInStagePoints) {
    app->pushMouseMotion(10, 10);  // hovering is not a touch
    app->pushMouseButton(400, 400, true);
    app->pushMouseMotion(500, 300);
    app->pushMouseButton(500, 300, false);
    app->runFrames(1);
    // Three changes within one frame arrive as three touches and are not merged. Pixel (400, 400)
    // is stage (400 / 2, (400 - 200) / 2) = (200, 100), and (500, 300) is (250, 50).
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].id, 0);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].global, (Point{200, 100}));
    EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[1].global, (Point{250, 50}));
    EXPECT_EQ(seen[2].phase, TouchPhase::Ended);
    EXPECT_EQ(app->touches().activeTouchCount(), 0);
}

TEST_F(HeadlessApp, FingersAreTouchesFromOneWithTheirOwnIds) {
    // The last argument is 0 for down, 1 for move and 2 for up. The platform's ids 77 and 99
    // become touch ids 1 and 2 in order of arrival.
    app->pushFinger(77, 200, 300, 0);
    app->pushFinger(99, 600, 300, 0);
    app->runFrames(1);
    app->pushFinger(77, 100, 300, 1);
    app->pushFinger(99, 700, 300, 1);
    app->runFrames(1);
    ASSERT_EQ(app->touches().activeTouchCount(), 2);
    const Touch* a = app->touches().activeTouch(1);
    const Touch* b = app->touches().activeTouch(2);
    ASSERT_TRUE(a && b);
    // Pixel x 100 and 700 halve to 50 and 350; row 300 lies 100 pixels below the stage's top edge,
    // so y is 50.
    EXPECT_NEAR(a->global.x, 50, 0.01);
    EXPECT_NEAR(b->global.x, 350, 0.01);
    EXPECT_NEAR(a->global.y, 50, 0.01);
    app->pushFinger(77, 100, 300, 2);
    app->runFrames(1);
    app->pushFinger(55, 400, 400, 0);  // a new finger takes the free id
    app->runFrames(1);
    EXPECT_NE(app->touches().activeTouch(1), nullptr);
    EXPECT_NE(app->touches().activeTouch(2), nullptr);
    EXPECT_EQ(app->touches().activeTouchCount(), 2);
}

TEST_F(HeadlessApp, CtrlWheelIsATwoFingerPinchAboutThePointer) {
    std::vector<float> ratios;
    app->stage().addTouchListener([&](TouchEvent& e) {
        auto moving = e.getTouches(app->stage(), TouchPhase::Moved);
        // Events in which the two fingers do not both move, such as their first contact, have no
        // earlier distance to compare with.
        if (moving.size() != 2) return;
        auto d = [](Point p, Point q) { return std::hypot(p.x - q.x, p.y - q.y); };
        // Finger distance now divided by the distance before: the zoom factor a pinch handler
        // would apply.
        ratios.push_back(d(moving[0].global, moving[1].global) / d(moving[0].previousGlobal, moving[1].previousGlobal));
    });
    app->pushMouseWheel(400, 400, 1, false);  // a plain wheel does nothing
    app->runFrames(1);
    EXPECT_TRUE(seen.empty());
    app->pushMouseWheel(400, 400, 1, true);
    app->runFrames(1);
    app->pushMouseWheel(400, 400, -1, true);
    app->runFrames(1);
    ASSERT_EQ(ratios.size(), 2u);
    // One notch up widens the distance by 1.1 and one notch down divides it by 1.1, so the pair
    // brings the zoom back to where it was.
    EXPECT_NEAR(ratios[0], 1.1f, 1e-3f);
    EXPECT_NEAR(ratios[1], 1 / 1.1f, 1e-3f);
    const Touch* f = app->touches().activeTouch(engine::PinchEmulator::kFirstTouchId);
    const Touch* g = app->touches().activeTouch(engine::PinchEmulator::kSecondTouchId);
    ASSERT_TRUE(f && g);
    // The midpoint has to stay on the pointer, stage point (200, 100), or the content would drift
    // while zooming.
    EXPECT_NEAR((f->global.x + g->global.x) / 2, 200, 1e-3f);
    EXPECT_NEAR(f->global.y, 100, 1e-3f);
    app->runFrames(30);  // the wheel rests: the fingers lift
    EXPECT_EQ(app->touches().activeTouchCount(), 0);
    app->pushMouseWheel(0, 0, 0, false);  // leave ctrl up for later tests
    app->runFrames(1);
}

TEST_F(HeadlessApp, TrackpadPinchGestureZooms) {
    std::vector<float> ratios;
    app->stage().addTouchListener([&](TouchEvent& e) {
        auto moving = e.getTouches(app->stage(), TouchPhase::Moved);
        if (moving.size() == 2) {
            ratios.push_back(std::abs(moving[0].global.x - moving[1].global.x) /
                             std::abs(moving[0].previousGlobal.x - moving[1].previousGlobal.x));
        }
    });
    app->pushPinchGesture(400, 400, 0.1f);
    app->runFrames(1);
    ASSERT_EQ(ratios.size(), 1u);
    // A gesture amount of 0.1 gives a factor of e^0.2, about 1.22. Only the horizontal distance is
    // measured.
    EXPECT_NEAR(ratios[0], std::exp(0.2f), 1e-3f);
}

TEST_F(HeadlessApp, FullscreenShortcutsAreRememberedAndEnterNeverReachesTheGame) {
    std::vector<std::string> keys;
    app->setKeyListener([&](const engine::KeyEvent& k) {
        // Releases are left out, so each key press makes one entry.
        if (k.pressed) keys.push_back(k.key);
    });
    app->pushKey("F11");
    app->runFrames(1);
    EXPECT_TRUE(app->isFullscreen());
    // The choice is in the store as soon as the toggling frame is over, not only when the app
    // closes.
    auto stored = engine::services().store().load(engine::WindowPrefs::kRecord);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)["fullscreen"], true);

    app->pushKey("Return", /*alt=*/true);
    app->runFrames(1);
    EXPECT_FALSE(app->isFullscreen());
    // Neither F11 nor Alt+Return was passed on. A plain Return is, as the next part shows.
    EXPECT_TRUE(keys.empty());

    app->pushKey("Return");
    app->pushKey("A");
    app->pushKey("Escape");  // the game's own key unless quitOnEscape
    app->runFrames(1);
    EXPECT_EQ(keys, (std::vector<std::string>{"Return", "A", "Escape"}));
    EXPECT_FALSE(app->quitRequested());

    // The next start reads the choice back.
    app->pushKey("F11");
    app->runFrames(1);
    // Ends the old app first: assigning directly would build the new one while the old still
    // exists. The stored record survives in the services.
    app.reset();
    app = std::make_unique<App>(options());
    EXPECT_TRUE(app->isFullscreen());
}

TEST_F(HeadlessApp, EscapeAndWindowCloseQuitWhenAsked) {
    app->pushQuit();
    app->runFrames(1);
    EXPECT_TRUE(app->quitRequested());
    AppOptions o = options();
    o.quitOnEscape = true;
    // A second app beside the fixture's, differing only in quitOnEscape.
    App tool(o);
    tool.pushKey("Escape");
    tool.runFrames(1);
    EXPECT_TRUE(tool.quitRequested());
}

TEST_F(HeadlessApp, FocusLossDeactivatesAndLiftsFingers) {
    int deactivated = 0, activated = 0;
    engine::services().lifecycle().addDeactivationListener([&] { ++deactivated; });
    engine::services().lifecycle().addActivationListener([&] { ++activated; });
    app->pushMouseButton(400, 400, true);
    app->runFrames(1);
    ASSERT_EQ(app->touches().activeTouchCount(), 1);
    app->pushFocus(false);
    app->runFrames(1);
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(app->touches().activeTouchCount(), 0);
    // The finger is lifted as Cancelled, not Ended, so the game can tell an interruption from a
    // real release.
    EXPECT_EQ(seen.back().phase, TouchPhase::Cancelled);
    app->pushMouseButton(400, 400, false);  // the late release is harmless
    app->pushFocus(true);
    app->runFrames(1);
    EXPECT_EQ(activated, 1);
}

TEST_F(HeadlessApp, ResizeListenerHearsTheNewSize) {
    std::vector<std::pair<int, int>> sizes;
    app->setResizeListener([&](int w, int h) { sizes.emplace_back(w, h); });
    app->resizeOutput(1024, 512);
    // Setting the listener reports the current size at once; the resize adds the second entry.
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], (std::pair<int, int>{800, 800}));
    EXPECT_EQ(sizes[1], (std::pair<int, int>{1024, 512}));
    // Input follows the new letterbox: scale 2.56, stage 1024 x 512, no margin.
    app->pushMouseButton(512, 256, true);
    app->runFrames(1);
    ASSERT_FALSE(seen.empty());
    // 512 / 2.56 = 200 and 256 / 2.56 = 100. With the old scale and margin the same pixel would
    // land at (256, 28).
    EXPECT_NEAR(seen[0].global.x, 200, 0.01);
    EXPECT_NEAR(seen[0].global.y, 100, 0.01);
}

TEST_F(HeadlessApp, FramesDriveTheVirtualClock) {
    auto* clock = dynamic_cast<engine::VirtualClock*>(&engine::services().clock());
    // The cast yields null for any other kind of clock, and the lines below dereference it.
    ASSERT_NE(clock, nullptr);
    const int64_t start = clock->millisSinceStart();
    app->runFrames(60, 1.0 / 60.0);
    // The total must be exact. Cutting each frame of 16.67 ms down to 16 would lose 40 ms over the
    // 60 frames.
    EXPECT_EQ(clock->millisSinceStart() - start, 1000);
    EXPECT_EQ(app->loop().frameCount(), 60);
}

TEST_F(HeadlessApp, DrawsTheStageLetterboxed) {
    app->stage().color = engine::Color::rgb(0x0000FF);
    auto& quad = app->stage().addOwnedChild(std::make_unique<engine::Quad>(100, 50, engine::Color::rgb(0xFF0000)));
    // The quad covers stage x 150 to 250 and y 75 to 125, which is pixel columns 300 to 500 and
    // rows 350 to 450.
    quad.setPosition(150, 75);
    app->runFrames(1);
    const engine::ImageData pixels = app->headlessRenderer()->readPixels();
    auto at = [&](int x, int y) {
        // Rows follow each other without padding, four bytes to a pixel in the order red, green,
        // blue, alpha.
        const uint8_t* p = &pixels.rgba[(static_cast<size_t>(y) * pixels.width + x) * 4];
        return engine::Color{p[0], p[1], p[2], p[3]};
    };
    // Stage (200, 100) -> pixel (400, 400): inside the quad.
    EXPECT_EQ(at(400, 400).toRgb(), 0xFF0000u);
    // Stage (10, 10) -> pixel (20, 220): the stage colour.
    EXPECT_EQ(at(20, 220).toRgb(), 0x0000FFu);
    // Above the stage: the margin.
    EXPECT_NE(at(400, 100).toRgb(), 0xFF0000u);
}

}  // namespace

namespace {

TEST_F(HeadlessApp, BackgroundEventsReachTheLifecycle) {
    std::vector<std::string> heard;
    engine::services().lifecycle().addDeactivationListener([&] { heard.push_back("off"); });
    engine::services().lifecycle().addActivationListener([&] { heard.push_back("on"); });
    // Starts a touch directly, without a platform event; going to the background must drop it too.
    app->touchBegin(3, 10, 10);
    app->runFrames(1);
    app->pushBackground(true);
    app->runFrames(1);
    EXPECT_EQ(app->touches().activeTouchCount(), 0);
    app->pushBackground(false);
    app->runFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"off", "on"}));
}

TEST_F(HeadlessApp, LostGpuTexturesAreReportedAndTheNextFrameDrawsAgain) {
    auto& quad = app->stage().addOwnedChild(std::make_unique<engine::Quad>(100, 50, engine::Color::rgb(0x00FF00)));
    quad.setPosition(150, 75);
    app->runFrames(1);
    int resets = 0;
    app->setRendererResetListener([&] { ++resets; });
    app->pushRendererReset();
    app->runFrames(1);
    EXPECT_EQ(resets, 1);
    const engine::ImageData pixels = app->headlessRenderer()->readPixels();
    // The frame that reports the reset also draws, so the quad's centre is green again without the
    // listener doing anything.
    EXPECT_EQ(pixels.pixel(400, 400).toRgb(), 0x00FF00u);
}

TEST_F(HeadlessApp, FramesMoveSoundFadesAlong) {
    // Put in place after the app was built, and still driven by its frames.
    auto& sound = engine::services().setSound(std::make_unique<engine::RecordingSoundSystem>());
    ASSERT_TRUE(sound.load("Menu", "menu.ogg"));
    app->runFrames(1);
    const engine::SoundHandle h = sound.play("Menu", "menu", true, 1.0f);
    sound.fadeTo(h, 0.0f, 1000);
    app->runFrames(30);  // half a second
    // Half of the 1000 ms fade from 1 to 0 has passed, so about 0.5 is left; the second half
    // brings it to 0.
    EXPECT_NEAR(sound.volumeOf(h), 0.5f, 0.02f);
    app->runFrames(30);
    EXPECT_NEAR(sound.volumeOf(h), 0.0f, 0.001f);
}

// A real window on SDL's dummy video driver: made, sized from the remembered
// record, drawn, and closed by a quit event.
TEST(WindowedApp, OpensWithTheRememberedSizeAndQuitsOnClose) {
    // Must be stored before the app is built, because the window takes its size from this record
    // when it opens.
    engine::WindowPrefs{900, 600, false}.save(engine::services().store());
    AppOptions o;
    o.stageWidth = 480;
    o.stageHeight = 320;
    o.vsync = false;
    {
        App app(o);
        ASSERT_TRUE(app.ok());
        EXPECT_FALSE(app.headless());
        std::pair<int, int> size;
        app.setResizeListener([&](int w, int h) { size = {w, h}; });
        // The listener is called on being set, and it reports the remembered size, not the 480 x
        // 320 stage.
        EXPECT_EQ(size, (std::pair<int, int>{900, 600}));
        int frames = 0;
        // Frame callbacks run in the clock phase, after the events of their frame. A key pushed
        // here is therefore handled at the start of the next frame, and its effect is checked one
        // callback later.
        app.juggler().addFrameCallback([&](double) {
            ++frames;
            if (frames == 1) app.pushKey("F11");
            if (frames == 2) {
                EXPECT_TRUE(app.isFullscreen());
                app.pushKey("Return", /*alt=*/true);
            }
            if (frames == 3) {
                EXPECT_FALSE(app.isFullscreen());
                app.pushQuit();
            }
        }).release();
        EXPECT_EQ(app.run(), 0);
        EXPECT_GE(frames, 3);
        EXPECT_LE(frames, 5);
    }
    // Going to fullscreen and back must leave the remembered window size as it was and the
    // fullscreen flag off.
    EXPECT_EQ(engine::WindowPrefs::load(engine::services().store()), (engine::WindowPrefs{900, 600, false}));
}

}  // namespace
