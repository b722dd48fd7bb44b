// House ads in a headless app: readiness on the frame clock, the panel's countdown and close control, the reports.
#include "engine/ads/HouseAdNetwork.h"
#include "engine/app/App.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/input/TouchEvent.h"
#include "engine/services/Services.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::HouseAdNetwork;
using engine::HouseAdPanel;

// Drives a house ad network through a headless app and checks when ads become ready, when they may
// be closed and what is reported. Time passes only through the frames a test runs, so each limit
// can be tested one frame before it and again exactly on it. The fixture's listeners collect the
// network's reports in vectors, which the tests compare after tapping, quitting, resizing or
// detaching. An ad must first be attached to a layer, configured and given its loading time before
// it can play.
constexpr double kFrame = 0.25;  // exact in binary, so times add up to whole seconds

// Two worlds without art: the panel still has its countdown and close control.
engine::HousePromotion promotion() {
    engine::HousePromotion p;
    p.worlds = {{"WORLD: ONE", "", "", "", engine::Color::rgb(0x3366cc)},
                {"WORLD: TWO", "", "", "", engine::Color::rgb(0xcc6633)}};
    p.tagline = "TAGLINE";
    p.closingLine = "CLOSING";
    p.rewardLine = "EARNED";
    return p;
}

// Owns the app and the network, and records each report in the order it arrives. The listeners
// capture this, so the vectors must exist for as long as the network can report.
class HouseAdTest : public ::testing::Test {
protected:
    HouseAdTest() {
        // Null services are installed before the app and the network are built, and again after
        // both are gone, so each test starts and ends with the same ones.
        engine::Services::installNull();
        engine::AppOptions o;
        o.headless = true;
        o.width = 960;
        o.height = 640;
        o.rememberWindow = false;
        app = std::make_unique<engine::App>(o);
        network = std::make_unique<HouseAdNetwork>();
        network->setFinishListener([this](const engine::VideoAdFinish& f) { finishes.push_back(f); });
        network->setListener({
            .dismissed = [this](const std::string& location) { dismissed.push_back(location); },
            .failedToLoad = [this](const std::string& location,
                                   const std::string& error) { failures.push_back(location + ": " + error); },
            .cached = [this](const std::string& location) { cached.push_back(location); },
        });
    }
    ~HouseAdTest() override {
        // The network goes first, while the stage and juggler it was attached to still exist.
        network.reset();
        app.reset();
        engine::Services::installNull();
    }

    // Brings the network to the point where loading can begin; nothing is ready until loadAll()
    // has run the frames. The start call matters for interstitials, which are refused without it.
    void attachAndConfigure() {
        network->attach(app->stage(), app->juggler(), nullptr, promotion());
        network->configure("1.0", "app", {});
        network->start("id", "signature");
    }
    // Adding a half before the cast rounds to the nearest frame count: 14.75 seconds gives 59.5,
    // cut to 59 frames of 0.25.
    void play(double seconds) { app->runFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
    void loadAll() { play(HouseAdNetwork::kLoadSeconds); }
    void tap(engine::Point p) {
        app->touchBegin(0, p.x, p.y);
        app->touchEnd(0, p.x, p.y);
        // One frame of zero length handles the touches without moving the ad's clock on, so a tap
        // never changes a countdown.
        app->runFrames(1, 0);
    }
    // Needs a panel on show, since the pointer is used unchecked. The bounds can be read even
    // while the control is hidden.
    engine::Point closeControl() const {
        const engine::Rect r = network->panel()->closeControlBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<HouseAdNetwork> network;
    std::vector<engine::VideoAdFinish> finishes;
    std::vector<std::string> dismissed, failures, cached;
};

TEST_F(HouseAdTest, VideosAreReadyOnlyOnceAttachedConfiguredAndLoaded) {
    network->configure("1.0", "app", {});
    play(5);
    EXPECT_FALSE(network->isRewardedVideoReady("zone")) << "no layer to draw on yet";

    network->attach(app->stage(), app->juggler(), nullptr, promotion());
    // The five seconds before attaching must not count towards the load, so the network is still
    // unready one frame short of the full time.
    play(HouseAdNetwork::kLoadSeconds - kFrame);
    EXPECT_FALSE(network->isRewardedVideoReady("zone"));
    EXPECT_FALSE(network->isVideoReady("zone"));
    play(kFrame);
    EXPECT_TRUE(network->isRewardedVideoReady("zone"));
    EXPECT_TRUE(network->isVideoReady("any other zone")) << "the house ad fills every zone";

    // The opposite gap: this one has a layer and its loading time but was never configured.
    HouseAdNetwork unconfigured;
    unconfigured.attach(app->stage(), app->juggler(), nullptr, promotion());
    loadAll();
    EXPECT_FALSE(unconfigured.isRewardedVideoReady("zone"));
}

TEST_F(HouseAdTest, InterstitialsAreCachedAfterTheLoadAndRefusedBeforeStart) {
    network->cacheInterstitial("Default");
    // The fixture joins location and error with a colon, so the error itself is "not started".
    EXPECT_EQ(failures, (std::vector<std::string>{"Default: not started"}));

    network->start("id", "signature");
    // The request has to be remembered until a layer arrives; cached is then reported once the
    // load time has passed.
    network->cacheInterstitial("Default");  // asked for before there is a layer
    network->attach(app->stage(), app->juggler(), nullptr, promotion());
    play(HouseAdNetwork::kLoadSeconds - kFrame);
    EXPECT_FALSE(network->hasInterstitial("Default"));
    EXPECT_TRUE(cached.empty());
    play(kFrame);
    EXPECT_TRUE(network->hasInterstitial("Default"));
    EXPECT_EQ(cached, (std::vector<std::string>{"Default"}));
    // Readiness belongs to the location asked for, unlike videos, where one ad serves any zone.
    EXPECT_FALSE(network->hasInterstitial("Elsewhere"));
}

TEST_F(HouseAdTest, RewardedVideoClosesOnlyAfterItsEndAndReportsWatched) {
    attachAndConfigure();
    loadAll();
    network->playRewardedVideo("zone", false);
    HouseAdPanel* panel = network->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(app->stage().getChildAt(app->stage().numChildren() - 1), panel) << "on top of everything";
    EXPECT_EQ(panel->panelWidth(), 960);
    EXPECT_EQ(panel->panelHeight(), 640);
    EXPECT_EQ(panel->countdownText(), "REWARD IN 15");
    EXPECT_FALSE(network->isRewardedVideoReady("zone")) << "one ad at a time";

    // The position is taken now so that the tap below hits the place where the control will appear
    // later.
    const engine::Point close = closeControl();
    // 0.25 seconds remain and the text still shows 1, so the countdown rounds up and does not
    // reach 0 early.
    play(14.75);
    EXPECT_EQ(panel->countdownText(), "REWARD IN 1");
    EXPECT_FALSE(panel->closeControlVisible());
    tap(close);
    EXPECT_TRUE(finishes.empty()) << "no skip before the end";
    ASSERT_EQ(network->panel(), panel);

    // The 60th frame brings the time to exactly 15 seconds, the end of the video.
    play(kFrame);
    EXPECT_TRUE(panel->hasEnded());
    EXPECT_EQ(panel->countdownText(), "");
    EXPECT_TRUE(panel->closeControlVisible());
    play(10);
    EXPECT_TRUE(finishes.empty()) << "the end card waits for the player";
    tap(closeControl());
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].zone, "zone");
    EXPECT_TRUE(finishes[0].rewarded);
    EXPECT_TRUE(finishes[0].watched);
    EXPECT_FALSE(network->isShowing());
    // The panel was the stage's only child, so an empty stage shows that it was removed.
    EXPECT_EQ(app->stage().numChildren(), 0);

    EXPECT_FALSE(network->isRewardedVideoReady("zone")) << "the next one loads";
    loadAll();
    EXPECT_TRUE(network->isRewardedVideoReady("zone"));
}

TEST_F(HouseAdTest, TouchesUnderTheAdNeverReachTheGame) {
    // Fills the whole stage, so any tap that got past the panel would be counted here.
    auto& board = app->stage().addOwnedChild(std::make_unique<engine::Quad>(960, 640));
    int boardTouches = 0, stageTouches = 0;
    board.addTouchListener([&](engine::TouchEvent&) { ++boardTouches; });
    app->stage().addTouchListener([&](engine::TouchEvent&) { ++stageTouches; });
    attachAndConfigure();
    loadAll();
    network->playRewardedVideo("zone", false);
    tap({480, 320});
    tap({20, 20});
    EXPECT_EQ(boardTouches, 0);
    EXPECT_EQ(stageTouches, 0) << "stage gestures would pinch the board behind the ad";
    play(15);
    tap(closeControl());
    tap({480, 320});
    // Only the last tap is counted, as its two phases. The tap that closed the ad must not reach
    // the board either.
    EXPECT_EQ(boardTouches, 2) << "began and ended";
}

TEST_F(HouseAdTest, InterstitialMayBeClosedAfterThreeSecondsAndIsCachedAgain) {
    attachAndConfigure();
    network->cacheInterstitial("Default");
    loadAll();
    // Forgets the first load's report, so that the check at the end sees only the one made after
    // closing.
    cached.clear();
    network->showInterstitial("Default");
    HouseAdPanel* panel = network->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(network->hasInterstitial("Default"));
    EXPECT_EQ(panel->duration(), 6.0);
    EXPECT_EQ(panel->countdownText(), "SKIP IN 3");
    // At 2.75 seconds the control is still hidden; the next frame reaches 3, halfway through the
    // six-second ad.
    play(3 - kFrame);
    EXPECT_FALSE(panel->closeControlVisible());
    play(kFrame);
    EXPECT_TRUE(panel->closeControlVisible());
    EXPECT_FALSE(panel->hasEnded());
    tap(closeControl());
    EXPECT_EQ(dismissed, (std::vector<std::string>{"Default"}));
    // Interstitials report through dismissed and leave the video finish listener alone.
    EXPECT_TRUE(finishes.empty());
    loadAll();
    EXPECT_EQ(cached, (std::vector<std::string>{"Default"}));
    EXPECT_TRUE(network->hasInterstitial("Default"));
}

TEST_F(HouseAdTest, PlainVideoClosedBeforeItsEndIsNotWatched) {
    attachAndConfigure();
    loadAll();
    network->playVideo("inst");
    // Four seconds is late enough to close a plain video but before its end, so it is reported as
    // not watched.
    play(4);
    tap(closeControl());
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].zone, "inst");
    EXPECT_FALSE(finishes[0].rewarded);
    EXPECT_FALSE(finishes[0].watched);
}

// The network is configured and started but has no layer. Each play call must still report before
// it returns, because no frame is run here and a caller waiting for the report would otherwise be
// stuck.
TEST_F(HouseAdTest, NothingReadyMeansAnImmediateReport) {
    network->configure("1.0", "app", {});
    network->start("id", "signature");
    network->playRewardedVideo("zone", false);
    network->playVideo("inst");
    network->showInterstitial("Default");
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_FALSE(finishes[0].watched);
    EXPECT_TRUE(finishes[0].rewarded);
    EXPECT_FALSE(finishes[1].watched);
    EXPECT_EQ(dismissed, (std::vector<std::string>{"Default"})) << "the restart behind it must go on";
    EXPECT_FALSE(network->isShowing());
}

// Puts the event in SDL's own queue, so it reaches the app when a frame polls for events.
void pushWindowClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

// Leaving the game during an ad: the ad goes at once; a video counts as
// watched only if it had reached its end.
TEST_F(HouseAdTest, QuittingOrClosingTheWindowEndsTheAd) {
    struct Case {
        const char* what;
        bool quit;  // else the window's close button
        double into;
        bool watched;
    };
    // Five seconds falls inside the 15-second video; 15 lands on its end, where quitting still
    // counts as watched.
    const Case cases[] = {
        {"quit mid-video", true, 5, false},
        {"window closed mid-video", false, 5, false},
        {"quit on the end card", true, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        finishes.clear();
        // Each case gets a network with no loaded ad or earlier report, attached to that case's
        // app.
        network = std::make_unique<HouseAdNetwork>();
        network->setFinishListener([this](const engine::VideoAdFinish& f) { finishes.push_back(f); });
        attachAndConfigure();
        loadAll();
        network->playRewardedVideo("zone", false);
        play(c.into);
        if (c.quit) app->pushQuit();
        else pushWindowClose();
        app->runFrames(1, 0);
        ASSERT_EQ(finishes.size(), 1u);
        EXPECT_EQ(finishes[0].watched, c.watched);
        EXPECT_FALSE(network->isShowing());
        EXPECT_TRUE(app->quitRequested());
        // Cleared first, because the assignment below would otherwise build the new app while the
        // old one was still alive. A new one is needed since quitRequested() is already true on
        // the old.
        app = nullptr;
        engine::AppOptions o;
        o.headless = true;
        o.rememberWindow = false;
        app = std::make_unique<engine::App>(o);
    }
}

TEST_F(HouseAdTest, QuittingDuringAnInterstitialDismissesIt) {
    attachAndConfigure();
    network->cacheInterstitial("Default");
    loadAll();
    network->showInterstitial("Default");
    play(1);
    app->pushQuit();
    // No frame is run after pushQuit, so the dismissal has to happen within that call.
    EXPECT_EQ(dismissed, (std::vector<std::string>{"Default"}));
}

TEST_F(HouseAdTest, ResizedStageGetsAPanelOfItsSizeAtTheSameMoment) {
    attachAndConfigure();
    loadAll();
    network->playRewardedVideo("zone", false);
    play(5);
    app->stage().setStageSize(1136, 640);
    play(kFrame);
    // Fetched only after the resize, because the panel on show may be a new object.
    HouseAdPanel* panel = network->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->panelWidth(), 1136);
    EXPECT_DOUBLE_EQ(panel->elapsed(), 5 + kFrame);
    EXPECT_EQ(app->stage().numChildren(), 1);
    // The time carries over: 5 + 0.25 + 10 = 15.25 seconds, past the end, so closing now counts as
    // watched.
    play(10);
    tap(closeControl());
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_TRUE(finishes[0].watched);
}

TEST_F(HouseAdTest, DetachingEndsTheAdButALayerTornDownWithTheAppIsLeftQuietly) {
    attachAndConfigure();
    loadAll();
    network->playRewardedVideo("zone", false);
    play(1);
    network->detach();
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_FALSE(finishes[0].watched);
    EXPECT_FALSE(network->isAttached());
    EXPECT_FALSE(network->isRewardedVideoReady("zone"));

    // Held by the test and not by the stage, so that it can be destroyed while an ad is still
    // showing on it.
    auto layer = std::make_unique<engine::Container>();
    app->stage().addChild(*layer);
    network->attach(*layer, app->juggler(), nullptr, promotion());
    loadAll();
    network->playRewardedVideo("zone", false);
    play(1);
    layer.reset();
    EXPECT_FALSE(network->isShowing());
    EXPECT_FALSE(network->isAttached());
    EXPECT_EQ(finishes.size(), 1u) << "the game is going away with its display";
    // Runs the juggler on after the layer has gone, so an animation left behind by the ad would be
    // advanced here.
    play(1);
}

}  // namespace
