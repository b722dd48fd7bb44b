// AdManager over the desktop's house ads in a headless app: offers, the player's close tap, the callbacks.
#include "engine/ads/HouseAdNetwork.h"
#include "engine/app/App.h"
#include "engine/display/Stage.h"
#include "engine/services/Services.h"
#include "engine/sound/RecordingSoundSystem.h"
#include "game/manager/SoundManager.h"
#include "game/manager/AdManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quiblo {
namespace {

// Runs AdManager over the desktop's real house ad network inside a headless app, so ads load, play
// and close by the app's own clock and touches. Tests advance time with play, show an ad, tap its
// close control, and then check callbacks, sound and readiness. Nothing is ready until the load
// time has passed, and an ad reports its end when the player leaves it, not when the video runs
// out.
constexpr double kFrame = 0.25;

class HouseAdFlowTest : public ::testing::Test {
protected:
    // The order matters. The app must exist before its stage and juggler can be attached, and the
    // network must be attached before init starts the loading. The sound recorder goes in after
    // the app is built and before the first ad, so it sees each pause.
    HouseAdFlowTest() {
        engine::Services::installNull();
        house = &engine::services().setAds(std::make_unique<engine::HouseAdNetwork>());
        engine::AppOptions o;
        o.headless = true;
        o.width = 960;
        o.height = 640;
        o.rememberWindow = false;
        app = std::make_unique<engine::App>(o);
        AdManager::reset();
        recording = &engine::services().setSound(std::make_unique<engine::RecordingSoundSystem>());
        AdManager::attachDisplay(app->stage(), app->juggler());
        AdManager::init("app-1", {"vz-reward"}, [this] { ++rewardFailed; });
    }
    ~HouseAdFlowTest() override {
        // Taken down in reverse: the manager lets go first, since it was given the app's stage and
        // juggler, then the app goes, and last the services that own the ad network.
        AdManager::reset();
        app.reset();
        engine::Services::installNull();
    }
    // Turns seconds into whole frames, rounded to the nearest. play(7) gives 7 / 0.25 + 0.5 =
    // 28.5, cut to 28 frames, exactly 7 s. A time that is no multiple of the frame is off by up to
    // half a frame: 1.1 s becomes 4 frames, or 1 s.
    void play(double seconds) { app->runFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
    void tapClose() {
        // A failed ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_NE(house->panel(), nullptr);
        const engine::Rect r = house->panel()->closeControlBounds();
        app->touchBegin(0, r.x + r.width / 2, r.y + r.height / 2);
        app->touchEnd(0, r.x + r.width / 2, r.y + r.height / 2);
        // One frame of zero length lets the app handle the touch without moving the ad's clock, so
        // taps do not disturb the times the tests count on.
        app->runFrames(1, 0);
    }

    engine::HouseAdNetwork* house = nullptr;
    std::unique_ptr<engine::App> app;
    // The ad manager's pauses and resumes of all sound, from the sound system's calls.
    std::vector<std::string> soundLog() const {
        std::vector<std::string> out;
        for (const std::string& call : recording->calls()) {
            if (call == "pause " + SoundManager::GROUP_LAYERS) out.push_back("pause");
            if (call == "resume " + SoundManager::GROUP_LAYERS) out.push_back("resume");
        }
        return out;
    }

    engine::RecordingSoundSystem* recording = nullptr;
    int rewardFailed = 0;
};

TEST_F(HouseAdFlowTest, WatchedRewardedVideoPaysOnceAndThenTheOfferIsOff) {
    EXPECT_FALSE(AdManager::isRewardReady("vz-reward", AdManager::REWARD_PIPS)) << "still loading";
    play(engine::HouseAdNetwork::kLoadSeconds);
    ASSERT_TRUE(AdManager::isRewardReady("vz-reward", AdManager::REWARD_PIPS));

    int bank = 0;
    AdManager::showRewardVideo("vz-reward", AdManager::REWARD_PIPS, [&](bool watched) {
        if (!watched) return;
        // Switching the offer off inside the callback ties it to a paid reward: a video cut short
        // returns earlier and keeps the offer.
        AdManager::disableReward(AdManager::REWARD_PIPS);
        bank += 500;
    });
    EXPECT_TRUE(house->isShowing());
    EXPECT_EQ(soundLog(), (std::vector<std::string>{"pause"}));
    play(15);
    EXPECT_EQ(bank, 0) << "paid when the player leaves the ad";
    tapClose();
    EXPECT_EQ(bank, 500);
    EXPECT_EQ(soundLog(), (std::vector<std::string>{"pause", "resume"}));
    EXPECT_EQ(rewardFailed, 0);
    // Another load time passes so that a new video is there. The second reward id being ready
    // proves it, so the first is refused only because it was disabled.
    play(engine::HouseAdNetwork::kLoadSeconds);
    EXPECT_FALSE(AdManager::isRewardReady("vz-reward", AdManager::REWARD_PIPS));
    EXPECT_TRUE(AdManager::isRewardReady("vz-reward", AdManager::REWARD_CONTINUE));
}

TEST_F(HouseAdFlowTest, QuittingDuringTheVideoPaysNothingAndSaysSo) {
    play(engine::HouseAdNetwork::kLoadSeconds);
    bool paid = false;
    AdManager::showRewardVideo("vz-reward", AdManager::REWARD_CONTINUE, [&](bool watched) { paid = watched; });
    play(7);
    // Quitting 7 s in ends the ad as not watched. paid would also stay false if no callback ran,
    // so the reward-failed count is what proves the report.
    app->pushQuit();
    EXPECT_FALSE(paid);
    EXPECT_EQ(rewardFailed, 1);
    EXPECT_EQ(soundLog(), (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FALSE(AdManager::isAdShowing());
}

// The display was reset under the ad (the splash came and went): the house ad
// is still there, so the reward waits for its own end.
TEST_F(HouseAdFlowTest, LeftoverCallbackLeavesAnAdStillOnScreenAlone) {
    play(engine::HouseAdNetwork::kLoadSeconds);
    std::vector<bool> told;
    AdManager::showRewardVideo("vz-reward", AdManager::REWARD_PIPS, [&](bool watched) { told.push_back(watched); });
    play(5);
    AdManager::execLeftoverCallback();
    EXPECT_TRUE(told.empty());
    // With the 5 s before the leftover call this makes 15 s, the point where the video can be
    // closed as watched.
    play(10);
    tapClose();
    EXPECT_EQ(told, (std::vector<bool>{true}));
}

// Game over, RESTART: the interstitial init asked for is cached after the
// load; the restart runs when the player closes it.
TEST_F(HouseAdFlowTest, RestartWaitsForTheInterstitialToBeClosed) {
    EXPECT_FALSE(AdManager::isAnyInterstitialReady(AdManager::CHARTBOOST_LOCATION, "vz-inst"));
    play(engine::HouseAdNetwork::kLoadSeconds);
    ASSERT_TRUE(AdManager::isChartboostInterstitialReady(AdManager::CHARTBOOST_LOCATION));
    int restarts = 0;
    AdManager::showChartboostInterstitial(AdManager::CHARTBOOST_LOCATION, [&](bool) { ++restarts; });
    // The first tap comes at 2 s and must do nothing; one more second brings the ad to 3 s, where
    // the same tap closes it.
    play(2);
    tapClose();
    EXPECT_EQ(restarts, 0) << "not closable yet";
    play(1);
    tapClose();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(house->isShowing());
}

}  // namespace
}  // namespace quiblo
