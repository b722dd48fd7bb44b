// AdManager over the two network doubles: init, readiness, reward switches, showing, reports, sound, leftovers.
#include "game/manager/AdManager.h"

#include "engine/ads/FakeInterstitialAds.h"
#include "engine/ads/FakeVideoAds.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/sound/RecordingSoundSystem.h"
#include "game/manager/SoundManager.h"
#include "game/Constants.h"
#include "game/GameRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quiblo {
namespace {

using engine::FakeInterstitialAds;
using engine::FakeVideoAds;

// Drives AdManager through its static calls while two network doubles stand in for the video and
// interstitial clients. A test usually calls init, marks ads ready on the doubles, asks for a
// show, and then plays the network's part by reporting the end with finish, dismiss or vanish. The
// outcome is read from the doubles' records, the recorded sound calls and the fixture's own lists
// of callbacks and events. Manager state outlives a single test, so the fixture resets it on both
// sides of each one.
const std::string kZone = "vz-reward";
// These are references, not copies, so binding them at start-up does not read the strings. A copy
// could run before the originals are constructed if they are defined in another translation unit.
const std::string& kPips = AdManager::REWARD_PIPS;
const std::string& kContinue = AdManager::REWARD_CONTINUE;
const std::string& kDefault = AdManager::CHARTBOOST_LOCATION;

// Services takes ownership of the doubles, and the fixture keeps plain pointers to them for
// scripting and inspection. These pointers must not be used once the services have been replaced.
class AdManagerTest : public ::testing::Test {
protected:
    AdManagerTest() {
        // The null services go in first, so each test starts from a known set and then swaps in
        // just the three doubles it needs. The doubles must be in place before init, because the
        // tests look for init's start-up requests on them.
        engine::Services::installNull();
        AdManager::reset();
        video = &engine::services().setVideoAds(std::make_unique<FakeVideoAds>());
        promo = &engine::services().setInterstitialAds(std::make_unique<FakeInterstitialAds>());
        recording = &engine::services().setSound(std::make_unique<engine::RecordingSoundSystem>());
    }
    ~AdManagerTest() override {
        // The manager is reset while the doubles still exist. The reset also matters because the
        // callbacks handed to the manager capture this fixture, which is about to be destroyed.
        AdManager::reset();
        engine::Services::installNull();
    }

    void init() {
        // The third argument is the reward-failed callback. Counting its calls lets a test tell a
        // video cut short, which expects one, from an ad that was never shown, which expects none.
        AdManager::init("app-1", {kZone}, [this] { ++rewardFailed; });
    }
    // A callback that records what it was told.
    AdManager::Callback recorder() {
        // Each run appends its flag, so the size of calls tells how often callbacks ran and the
        // values tell what they heard. An empty list means the callback is still pending or was
        // dropped.
        return [this](bool watched) { calls.push_back(watched); };
    }
    void listen(const std::string& event) {
        // Events of all listened types go into one list in order of arrival, so a test that
        // listens to two types can also check which came last.
        AdManager::addEventListener(event, [this](const std::string& e) { events.push_back(e); });
    }

    FakeVideoAds* video = nullptr;
    FakeInterstitialAds* promo = nullptr;
    // The ad manager's pauses and resumes of all sound, from the sound system's calls.
    std::vector<std::string> soundLog() const {
        // Only calls naming this one group are kept, shortened to a bare word. Tests can then
        // compare the order and number of pauses and resumes without depending on other sound
        // calls.
        std::vector<std::string> out;
        for (const std::string& call : recording->calls()) {
            if (call == "pause " + SoundManager::GROUP_LAYERS) out.push_back("pause");
            if (call == "resume " + SoundManager::GROUP_LAYERS) out.push_back("resume");
        }
        return out;
    }

    engine::RecordingSoundSystem* recording = nullptr;
    std::vector<bool> calls;
    std::vector<std::string> events;
    int rewardFailed = 0;
};

TEST_F(AdManagerTest, InitStartsBothNetworksWithTheZonesReversedAndEmptiesTheList) {
    // Listening before init is what gives the last check its force: an event raised during init
    // would be recorded.
    listen(AdManager::EVENT_NOTINITIATED);
    std::vector<std::string> zones = {"first", "second"};
    AdManager::init("app-1", zones);
    EXPECT_TRUE(zones.empty());

    ASSERT_EQ(video->configurations().size(), 1u);
    const FakeVideoAds::Configuration& c = video->configurations()[0];
    EXPECT_EQ(c.version, "1.0");
    EXPECT_EQ(c.appId, "app-1");
    // Two zones go in as first, second and come out as second, first, followed by three empty
    // strings that fill the five slots. A caller that cares about the slot must count from the end
    // of its list.
    EXPECT_EQ(c.zones, (engine::VideoAdClient::Zones{"second", "first", "", "", ""}));

    ASSERT_EQ(promo->starts().size(), 1u);
    EXPECT_EQ(promo->starts()[0].appId, Constants::CROSSPROMO_ID);
    EXPECT_EQ(promo->starts()[0].signature, Constants::CROSSPROMO_KEY);
    EXPECT_EQ(promo->cacheRequests(), (std::vector<std::string>{"Default"}));
    EXPECT_TRUE(events.empty()) << "init does not raise error-notinitiated";
}

TEST_F(AdManagerTest, IosTakesTheIosCrossPromotionSettings) {
    // The platform flag is global, so it is put back right after init and before the assertions. A
    // failing ASSERT leaves the test body at once and would otherwise carry the iOS setting into
    // later tests.
    Constants::IOS = true;
    init();
    Constants::IOS = false;
    ASSERT_EQ(promo->starts().size(), 1u);
    EXPECT_EQ(promo->starts()[0].appId, Constants::CROSSPROMO_ID_IOS);
    EXPECT_EQ(promo->starts()[0].signature, Constants::CROSSPROMO_KEY_IOS);
}

TEST_F(AdManagerTest, ListenerAddedFirstHearsNotInitiatedFromTheFirstQuery) {
    listen(AdManager::EVENT_NOTINITIATED);
    // The video is made ready on purpose, so that the false answer can come only from the missing
    // init and not from an empty zone.
    video->setRewardedReady(kZone, true);
    EXPECT_FALSE(AdManager::isRewardReady(kZone, kPips)) << "no clients before init";
    EXPECT_EQ(events, (std::vector<std::string>{"error-notinitiated"}));
}

TEST_F(AdManagerTest, EveryOperationButInitAndListenersRaisesNotInitiatedBeforeInit) {
    listen(AdManager::EVENT_NOTINITIATED);
    // Each operation is wrapped in a function so that one loop can apply the same check to all of
    // them. Operations that may consult both networks, such as isAnyInterstitialReady, are held to
    // one event per call as well.
    const std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"isRewardReady", [] { AdManager::isRewardReady(kZone, kPips); }},
        {"isInterstitialReady", [] { AdManager::isInterstitialReady(kZone); }},
        {"isChartboostInterstitialReady", [] { AdManager::isChartboostInterstitialReady(kDefault); }},
        {"isAnyInterstitialReady", [] { AdManager::isAnyInterstitialReady(kDefault, kZone); }},
        {"showRewardVideo", [this] { AdManager::showRewardVideo(kZone, kPips, recorder()); }},
        {"showInterstitialVideo", [this] { AdManager::showInterstitialVideo(kZone, recorder()); }},
        {"showChartboostInterstitial", [this] { AdManager::showChartboostInterstitial(kDefault, recorder()); }},
        {"disableReward", [] { AdManager::disableReward(kPips); }},
        {"enableReward", [] { AdManager::enableReward(kPips); }},
        {"execLeftoverCallback", [] { AdManager::execLeftoverCallback(); }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        // The list is emptied for each operation, so a size of one means exactly one event from
        // this call. Without the clear, a silent operation could hide behind an earlier one's
        // event.
        events.clear();
        op();
        EXPECT_EQ(events.size(), 1u);
    }
    // Nothing could be shown, so each show ran its callback at once, not watched.
    EXPECT_EQ(calls, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(video->plays().empty());
    EXPECT_TRUE(promo->shows().empty());
}

TEST_F(AdManagerTest, DisabledRewardIsNotReadyInAnyZoneUntilEnabled) {
    init();
    video->setRewardedReady(kZone, true);
    video->setRewardedReady("other", true);
    EXPECT_TRUE(AdManager::isRewardReady(kZone, kPips));

    // The switch belongs to the reward id and not to the zone: both zones still have a video, yet
    // this id is refused in both, while another id in the same zone is offered.
    AdManager::disableReward(kPips);
    EXPECT_FALSE(AdManager::isRewardReady(kZone, kPips));
    EXPECT_FALSE(AdManager::isRewardReady("other", kPips));
    EXPECT_TRUE(AdManager::isRewardReady(kZone, kContinue)) << "only that reward id";

    // Disabling is a state and not a count, so two calls are undone by one enable. Enabling an id
    // that was never disabled changes nothing.
    AdManager::disableReward(kPips);
    AdManager::enableReward(kPips);
    EXPECT_TRUE(AdManager::isRewardReady(kZone, kPips)) << "disabling twice and enabling once enables";
    AdManager::enableReward(kContinue);
    EXPECT_TRUE(AdManager::isRewardReady(kZone, kContinue));

    // Both conditions must hold. With the reward enabled again, an empty zone alone is enough to
    // make it unready.
    video->setRewardedReady(kZone, false);
    EXPECT_FALSE(AdManager::isRewardReady(kZone, kPips));
}

TEST_F(AdManagerTest, ShowingADisabledRewardRunsTheCallbackAtOnceAsForAnEmptyZone) {
    init();
    video->setRewardedReady(kZone, true);
    // The two shows fail for different reasons: the first has a video but a disabled reward, the
    // second an enabled reward but no video. Both must answer false at once without touching the
    // sound or reporting a failed reward.
    AdManager::disableReward(kContinue);
    AdManager::showRewardVideo(kZone, kContinue, recorder());
    AdManager::showRewardVideo("empty-zone", kPips, recorder());
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
    EXPECT_TRUE(video->plays().empty());
    EXPECT_TRUE(soundLog().empty());
    EXPECT_EQ(rewardFailed, 0);
}

// The reward is paid only in the callback of a video watched to its end; a
// video cut short tells the player with the reward-failed callback.
TEST_F(AdManagerTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        bool watched;
        int rewardFailed;
    };
    // Both outcomes run on one fixture, so the counters and the sound log are cleared for each
    // pass and init is called again. The double's list of plays is not cleared, which is why the
    // checks below read its last entry.
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.watched ? "watched" : "cut short");
        calls.clear();
        recording->clearCalls();
        rewardFailed = 0;
        init();
        video->setRewardedReady(kZone, true);
        int credited = 0;
        // The lambda holds a reference to a local of this pass, so the video must be finished
        // before the pass ends, as it is below.
        AdManager::showRewardVideo(kZone, kPips, [&](bool watched) {
            if (watched) credited += 500;
        });
        ASSERT_FALSE(video->plays().empty());
        EXPECT_EQ(video->plays().back().zone, kZone);
        EXPECT_TRUE(video->plays().back().rewarded);
        EXPECT_FALSE(video->plays().back().showPopup) << "the network's own pop-ups stay off";
        EXPECT_EQ(soundLog(), (std::vector<std::string>{"pause"}));
        EXPECT_TRUE(AdManager::isAdShowing());
        EXPECT_EQ(credited, 0) << "nothing before the end";

        // The end report drives everything at once: the sound resumes and the callback runs. True
        // credits 500 and leaves rewardFailed at 0; false credits nothing and raises it to 1.
        video->finish(c.watched);
        EXPECT_EQ(credited, c.watched ? 500 : 0);
        EXPECT_EQ(soundLog(), (std::vector<std::string>{"pause", "resume"}));
        EXPECT_EQ(rewardFailed, c.rewardFailed);
        EXPECT_FALSE(AdManager::isAdShowing());
    }
}

TEST_F(AdManagerTest, InterstitialCallbackRunsAfterEveryDismissal) {
    init();
    for (int round = 0; round < 2; ++round) {
        // The location is marked cached in each round, so the test does not rely on an ad being
        // left over from the round before.
        promo->setCached(kDefault, true);
        ASSERT_TRUE(AdManager::isChartboostInterstitialReady(kDefault));
        AdManager::showChartboostInterstitial(kDefault, recorder());
        EXPECT_EQ(promo->shows().size(), static_cast<std::size_t>(round + 1));
        // Showing must not run the callback. In the second round calls holds 1 entry before the
        // dismissal and 2 after it, so a callback that ran early or twice would be caught.
        EXPECT_EQ(calls.size(), static_cast<std::size_t>(round));
        promo->dismiss();
        EXPECT_EQ(calls.size(), static_cast<std::size_t>(round + 1));
    }
    EXPECT_EQ(soundLog(), (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
    EXPECT_EQ(rewardFailed, 0);
}

TEST_F(AdManagerTest, UncachedInterstitialFallsBackToTheVideoAdOfTheInterstitialZone) {
    init();
    // Only the plain video is made ready and the interstitial stays uncached, so the manager has
    // to take the second choice.
    video->setVideoReady(AdManager::interstitialZone(), true);
    AdManager::showChartboostInterstitial(kDefault, recorder());
    EXPECT_EQ(promo->cacheRequests(), (std::vector<std::string>{"Default", "Default"})) << "init's, then this one";
    EXPECT_TRUE(promo->shows().empty());
    ASSERT_EQ(video->plays().size(), 1u);
    EXPECT_EQ(video->plays()[0].zone, AdManager::interstitialZone());
    EXPECT_FALSE(video->plays()[0].rewarded);
    EXPECT_TRUE(calls.empty());

    // The video is reported as cut short, yet the callback still runs, because the caller's next
    // step hangs on it. No reward was at stake, so the reward-failed count stays at 0.
    video->finish(false);
    EXPECT_EQ(calls, (std::vector<bool>{false})) << "the restart behind it goes on";
    EXPECT_EQ(rewardFailed, 0) << "no reward was offered";
}

TEST_F(AdManagerTest, NothingToShowRunsTheCallbackAtOnceAndLeavesACacheRequest) {
    init();
    // With neither an interstitial nor a video ready, the caller must not be left waiting. The
    // second cache request, after the one from init, gives a later show a chance.
    AdManager::showChartboostInterstitial(kDefault, recorder());
    EXPECT_EQ(calls, (std::vector<bool>{false}));
    EXPECT_EQ(promo->cacheRequests().back(), "Default");
    EXPECT_EQ(promo->cacheRequests().size(), 2u);
    EXPECT_TRUE(video->plays().empty());
    EXPECT_TRUE(soundLog().empty());
}

TEST_F(AdManagerTest, AnyInterstitialIsTheCachedOneOrElseTheVideoAd) {
    init();
    struct Case {
        bool cached, videoReady, expected;
    };
    // The rows cover all four combinations, and the expected value is true when at least one
    // source is ready.
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        promo->setCached(kDefault, c.cached);
        video->setVideoReady("vz-inst", c.videoReady);
        EXPECT_EQ(AdManager::isAnyInterstitialReady(kDefault, "vz-inst"), c.expected)
            << "cached " << c.cached << ", video " << c.videoReady;
    }
    // A cached interstitial counts only for its own location, so asking for another one with an
    // empty zone gives false.
    promo->setCached(kDefault, true);
    EXPECT_FALSE(AdManager::isAnyInterstitialReady("Elsewhere", "no-zone"));
}

TEST_F(AdManagerTest, PlainVideoAdPlaysInItsZone) {
    init();
    EXPECT_FALSE(AdManager::isInterstitialReady("vz-inst"));
    video->setVideoReady("vz-inst", true);
    EXPECT_TRUE(AdManager::isInterstitialReady("vz-inst"));
    AdManager::showInterstitialVideo("vz-inst", recorder());
    ASSERT_EQ(video->plays().size(), 1u);
    EXPECT_FALSE(video->plays()[0].rewarded);
    // A plain video passes the network's flag on unchanged: true here, and false in the fallback
    // test above.
    video->finish(true);
    EXPECT_EQ(calls, (std::vector<bool>{true}));
}

TEST_F(AdManagerTest, UnsupportedDeviceStaysUninitialisedButInterstitialsStillWork) {
    // Support has to be switched off before init, since init is where the manager finds out and
    // raises the event.
    video->supported = false;
    listen(AdManager::EVENT_NOTSUPPORTED);
    listen(AdManager::EVENT_NOTINITIATED);
    engine::LogCapture log;
    init();
    EXPECT_TRUE(log.contains("[AdManager] AD PROVIDER NOT SUPPORTED"));
    EXPECT_EQ(events, (std::vector<std::string>{"error-notsupported"}));
    EXPECT_TRUE(video->configurations().empty());

    // Ads are made ready so that the refusals below come from the uninitialised video side and not
    // from empty zones.
    video->setRewardedReady(kZone, true);
    video->setVideoReady(kZone, true);
    EXPECT_FALSE(AdManager::isRewardReady(kZone, kPips));
    EXPECT_FALSE(AdManager::isInterstitialReady(kZone));
    EXPECT_EQ(events.back(), "error-notinitiated");

    promo->setCached(kDefault, true);
    AdManager::showChartboostInterstitial(kDefault, recorder());
    EXPECT_EQ(promo->shows().size(), 1u);
    AdManager::execLeftoverCallback();
    EXPECT_TRUE(calls.empty()) << "the leftover callback needs the video network";
    // The dismissal reaches the callback although the video side never started, and a dismissed
    // interstitial is reported as true.
    promo->dismiss();
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "error-notsupported"), 1);
}

TEST_F(AdManagerTest, LeftoverCallbackRunsOnceWhenTheEndWasNeverReported) {
    init();
    video->setRewardedReady(kZone, true);
    AdManager::showRewardVideo(kZone, kContinue, recorder());
    // Called while the video still plays, this must leave the callback stored. Running it here
    // would answer false before the real result is known.
    AdManager::execLeftoverCallback();
    EXPECT_TRUE(calls.empty()) << "still on screen: its own report will come";
    // The ad leaves the screen without any end report. From here on only the leftover call can
    // release the callback and resume the sound.
    video->vanish();
    AdManager::execLeftoverCallback();
    EXPECT_EQ(calls, (std::vector<bool>{false})) << "an ad whose end nobody saw pays nothing";
    EXPECT_EQ(soundLog(), (std::vector<std::string>{"pause", "resume"}));
    // The callback was used up by the previous call, so neither another leftover call nor the late
    // report may run it again or resume the sound a second time.
    AdManager::execLeftoverCallback();
    video->finish(true);  // the report turns up after all
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(soundLog().size(), 2u);
}

TEST_F(AdManagerTest, LeftoverCallbackDoesNothingAfterTheFinishReport) {
    init();
    video->setRewardedReady(kZone, true);
    AdManager::showRewardVideo(kZone, kPips, recorder());
    video->finish(true);
    // The finish report already used up the callback, so this finds nothing to run, and the same
    // holds after a reset.
    AdManager::execLeftoverCallback();
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    AdManager::execLeftoverCallback();  // nothing was ever shown
    AdManager::reset();
    AdManager::execLeftoverCallback();
    EXPECT_EQ(calls.size(), 1u);
}

// A network that reports at once (it had nothing to play after all) must not
// leave the game's sound paused.
TEST_F(AdManagerTest, SoundIsPausedBeforeTheNetworkIsAsked) {
    init();
    // Setting false here does not switch the behaviour off. The double reports an end with that
    // value during the play call itself, which is why the results below appear without a finish
    // call. If the manager paused after asking, the resume would come first and the pause would
    // stay.
    video->finishAtOnce = false;
    video->setRewardedReady(kZone, true);
    AdManager::showRewardVideo(kZone, kPips, recorder());
    EXPECT_EQ(soundLog(), (std::vector<std::string>{"pause", "resume"}));
    EXPECT_EQ(calls, (std::vector<bool>{false}));
    EXPECT_FALSE(AdManager::isAdShowing());
}

TEST_F(AdManagerTest, ANewAdReplacesTheStoredCallback) {
    init();
    video->setRewardedReady(kZone, true);
    bool first = false, second = false;
    AdManager::showRewardVideo(kZone, kPips, [&](bool) { first = true; });
    // The second show arrives while the first video is still up. There is room for one callback,
    // so the first is dropped without being run, and the sound that is already paused is not
    // paused again.
    AdManager::showRewardVideo(kZone, kContinue, [&](bool) { second = true; });
    video->finish(true);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(soundLog(), (std::vector<std::string>{"pause", "resume"})) << "paused once, resumed once";
}

TEST_F(AdManagerTest, ACallbackMayShowTheNextAd) {
    init();
    video->setRewardedReady(kZone, true);
    promo->setCached(kDefault, true);
    // The next show happens inside the first callback. The manager must therefore let go of the
    // old callback before running it, or clearing it afterwards would wipe out the one just
    // stored.
    AdManager::showRewardVideo(kZone, kPips, [this](bool) {
        AdManager::showChartboostInterstitial(kDefault, recorder());
    });
    video->finish(true);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(AdManager::isAdShowing());
    // The recorder is still stored at this point, and the leftover call runs it with false. The
    // dismissal that follows then finds nothing left to run, so the count stays at 1.
    AdManager::execLeftoverCallback();
    EXPECT_EQ(calls, (std::vector<bool>{false})) << "the interstitial's callback is the pending one";
    promo->dismiss();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AdManagerTest, NetworkReportsAfterAResetReachNoOne) {
    init();
    video->setRewardedReady(kZone, true);
    AdManager::showRewardVideo(kZone, kPips, recorder());
    // The reset drops the stored callback, and reports from an ad begun before it must not reach
    // the game or crash.
    AdManager::reset();
    video->finish(true);
    promo->cacheFailed(kDefault, "no fill");
    EXPECT_TRUE(calls.empty());
}

TEST_F(AdManagerTest, EachGameRuntimeHasItsOwnManager) {
    init();
    video->setRewardedReady(kZone, true);
    AdManager::disableReward(kPips);
    AdManager::showRewardVideo(kZone, kContinue, recorder());
    {
        GameRuntime other;
        // While the scope lives, the static calls act on the other runtime's manager, so the
        // listener is registered there too. The events list is the fixture's own, which is how its
        // event can be seen after init was done outside.
        GameRuntime::Scope scope(other);
        EXPECT_FALSE(AdManager::isAdShowing());
        listen(AdManager::EVENT_NOTINITIATED);
        AdManager::enableReward(kPips);
        EXPECT_EQ(events.size(), 1u) << "that runtime's manager is not initialised";
    }
    // With the scope closed, the first runtime is current again, with its ad, its disabled reward
    // and its pending callback untouched.
    EXPECT_TRUE(AdManager::isAdShowing());
    EXPECT_FALSE(AdManager::isRewardReady(kZone, kPips)) << "still disabled here";
    video->finish(true);
    EXPECT_EQ(calls, (std::vector<bool>{true}));
}

TEST_F(AdManagerTest, CacheReportsAreLoggedWithTheirLocation) {
    init();
    // The capture starts after init, so the lines found must come from the two reports below.
    engine::LogCapture log;
    promo->cacheFailed(kDefault, "no fill");
    promo->cacheArrived(kDefault);
    EXPECT_TRUE(log.contains("Default: no fill"));
    EXPECT_TRUE(log.contains("cached for Default"));
}

}  // namespace
}  // namespace quiblo
