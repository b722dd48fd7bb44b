// Adverts in the flow: the continue offer's video, the PIPs video, the interstitial before a restart, the rating kit.
#include "FlowTestSupport.h"

#include "engine/ads/FakeInterstitialAds.h"
#include "engine/ads/FakeVideoAds.h"
#include "engine/rating/FakeRatingPrompt.h"
#include "game/manager/AdManager.h"
#include "game/manager/SoundManager.h"

namespace quiblo::testing {
namespace {

// Drives adverts through the fakes behind the engine services: a test sets readiness, presses a
// button, then ends the advert itself with finish or dismiss, so it can look at the game while the
// advert is still running. The fakes are looked up on every call, so no reference outlives a
// change of services.
class Ads : public FlowTest {
protected:
    // A cast to a reference throws std::bad_cast when another implementation is installed, so a
    // wrong setup fails here at once.
    engine::FakeVideoAds& videos() { return dynamic_cast<engine::FakeVideoAds&>(engine::services().videoAds()); }
    engine::FakeInterstitialAds& interstitials() {
        return dynamic_cast<engine::FakeInterstitialAds&>(engine::services().interstitialAds());
    }
    void videoReady(bool ready) { videos().setRewardedReady(AdManager::rewardZone(), ready); }
    // False stands both for a disabled button and for no WATCH button on screen.
    bool watchEnabled() {
        QuibloButton* watch = button("WATCH");
        return watch != nullptr && watch->enabled();
    }
    // A timed game lost on group 1's second layer, with the continue offer up.
    void loseOnTheSecondLayer() {
        // One tap empties the first layer, and four steps of one second then outlast the countdown
        // of the second.
        press("NEW GAME");
        tapTile(0, 0);
        frames(4, 1.0);
        ASSERT_EQ(openTypes(), (Types{"continue"}));
    }
};

TEST_F(Ads, AWatchedVideoReplaysTheLostLayerKeepingWhatWasEarned) {
    // Experiment 7 brings up the continue offer after a loss; the restart test further down
    // launches without it and can press RESTART straight away.
    launch({.experiments = {7}});
    videoReady(true);
    loseOnTheSecondLayer();
    // Taken before the video, so that the replayed layer can be shown to have neither cost nor
    // paid anything.
    const int score = data().TotalScore;
    const int bank = data().Bank;
    ASSERT_TRUE(watchEnabled());
    press("WATCH");
    ASSERT_EQ(videos().plays().size(), 1u);
    EXPECT_TRUE(videos().plays()[0].rewarded);
    EXPECT_TRUE(SoundManager::isPaused());
    EXPECT_EQ(openTypes(), (Types{"continue"}));  // until the video reports its end
    ASSERT_TRUE(videos().finish(true));
    frames(1);
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_EQ(levelIndex(), 1);
    EXPECT_NE(game->gameboard().getTileAt(0, 0, 0), nullptr);
    EXPECT_EQ(data().TotalScore, score);
    EXPECT_EQ(data().Bank, bank);
    EXPECT_TRUE(game->timer().running());
    EXPECT_FALSE(SoundManager::isPaused());
    expectFlagsTrue();
}

TEST_F(Ads, WatchIsUsableOnceBetweenTwoStartsOfAGame) {
    launch({.experiments = {7}});
    videoReady(true);
    loseOnTheSecondLayer();
    press("WATCH");
    videos().finish(true);
    // The replayed layer is lost in its turn, which brings the offer back with its video already
    // spent.
    frames(4, 1.0);
    ASSERT_EQ(openTypes(), (Types{"continue"}));
    EXPECT_FALSE(watchEnabled());
    // Still spent after a restart from game over.
    press("SKIP");
    press("RESTART");
    frames(4, 1.0);
    EXPECT_FALSE(watchEnabled());
    // A new game makes it usable again.
    press("SKIP");
    press("QUIT");
    press("NEW GAME");
    // Lost on the first layer this time, as no tile was tapped. The fake was never set ready
    // again, so the earlier disabled button came from the game's own once-only rule.
    frames(4, 1.0);
    EXPECT_TRUE(watchEnabled());
}

TEST_F(Ads, AVideoNotWatchedToItsEndPaysNothingAndSaysSo) {
    launch({.experiments = {7}});
    videoReady(true);
    loseOnTheSecondLayer();
    press("WATCH");
    videos().finish(false);
    frames(1);
    // The alert is stacked on the offer and does not replace it, so OK uncovers the offer again
    // with the countdown still stopped.
    EXPECT_EQ(openTypes(), (Types{"continue", "reward-failed"}));
    press("OK");
    EXPECT_EQ(openTypes(), (Types{"continue"}));
    EXPECT_FALSE(game->timer().running());
    expectFlagsTrue();
}

TEST_F(Ads, ReadinessIsAskedAgainAtTheTap) {
    launch({.experiments = {7}});
    videoReady(true);
    loseOnTheSecondLayer();
    ASSERT_TRUE(watchEnabled());
    // Readiness is withdrawn after the button was already enabled, so only a second check at the
    // press can stop the video; no play is recorded and the offer stays open.
    videoReady(false);
    press("WATCH");
    EXPECT_TRUE(videos().plays().empty());
    EXPECT_EQ(openTypes(), (Types{"continue"}));
}

TEST_F(Ads, ThePipsVideoCreditsFiveHundredAndReturnsToTheShop) {
    launch();
    videoReady(true);
    const int bank = data().Bank;
    press("ADD BOOSTS");
    // Each shop panel replaces the one before, which is why the list holds just one type at a
    // time; after the payment the player is back at addboosts, not at the start screen.
    press("ADD PIPS");
    ASSERT_EQ(openTypes(), (Types{"addpips"}));
    press("WATCH");
    videos().finish(true);
    frames(1);
    EXPECT_EQ(data().Bank, bank + 500);
    EXPECT_EQ(openTypes(), (Types{"addboosts"}));
    // Paid once: the offer is spent until the next game.
    press("ADD PIPS");
    EXPECT_FALSE(watchEnabled());
    press("BACK");
    EXPECT_EQ(openTypes(), (Types{"addboosts"}));
    press("BACK");
    EXPECT_EQ(openTypes(), (Types{"start"}));
}

TEST_F(Ads, ARestartFromGameOverWaitsBehindTheInterstitialUnderThePausePanel) {
    launch();
    // A cached advert is what makes RESTART wait; it has to be in place before the press.
    interstitials().setCached(AdManager::CHARTBOOST_LOCATION, true);
    press("NEW GAME");
    // Reaching the second layer makes the restart visible: the index stays 1 while the advert is
    // up and falls to 0 only once it is dismissed.
    tapTile(0, 0);
    frames(4, 1.0);
    press("RESTART");
    EXPECT_EQ(interstitials().shows(), (std::vector<std::string>{AdManager::CHARTBOOST_LOCATION}));
    EXPECT_EQ(openTypes(), (Types{"paused"}));
    EXPECT_EQ(levelIndex(), 1);
    // The app sent away and back during the advert changes nothing.
    app->pushBackground(true);
    frames(1);
    app->pushBackground(false);
    frames(1);
    EXPECT_EQ(openTypes(), (Types{"paused"}));
    // Dismissal is the signal that lets the held restart go through; the background trip before it
    // must not release it early.
    ASSERT_TRUE(interstitials().dismiss());
    frames(1);
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_EQ(levelIndex(), 0);
    EXPECT_EQ(data().TotalScore, 0);
    EXPECT_TRUE(game->timer().running());
    EXPECT_FALSE(SoundManager::isPaused());
    expectFlagsTrue();
}

TEST_F(Ads, TheRatingKitAsksOverTheStartScreenWhenItsConditionsHold) {
    auto& kit = dynamic_cast<engine::FakeRatingPrompt&>(engine::services().rating());
    // Set before launch, because the prompt comes up together with the start screen.
    kit.conditions = true;
    launch();
    EXPECT_EQ(openTypes(), (Types{"start", "rating-prompt"}));
    press("YES");
    press("RATE NOW");
    EXPECT_EQ(kit.pageOpens, 1);
    EXPECT_EQ(openTypes(), (Types{"start"}));
    // Switched off before the start screen is opened anew by way of the credits, so that this
    // second visit shows no prompt.
    kit.conditions = false;
    press("CREDITS");
    press("BACK");
    EXPECT_EQ(openTypes(), (Types{"start"}));
}

}  // namespace
}  // namespace quiblo::testing
