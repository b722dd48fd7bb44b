// The flow's door to the outside kits, over the doubles: the platform's zones, the rating kit's set-up, the share record.
#include "game/GameServices.h"

#include "engine/ads/FakeInterstitialAds.h"
#include "engine/ads/FakeVideoAds.h"
#include "engine/core/Log.h"
#include "engine/rating/FakeRatingPrompt.h"
#include "engine/services/Services.h"
#include "engine/share/RecordingShareSheet.h"
#include "game/manager/AdManager.h"

#include "quiblo_settings.h"

#include <gtest/gtest.h>

namespace quiblo {
namespace {

// Checks GameServices, the layer that lets game code ask for ads, ratings and sharing without
// naming zones, locations or kit settings. Each test calls it as the game would and then reads
// what reached the doubles placed behind the services. The doubles also play the outside world:
// they mark ads ready, end them, or refuse support. Services owns them, and the fixture only keeps
// pointers. For ads, calls pass on to AdManager, so initAds has to come before any ad query or
// show.
class GameServicesTest : public ::testing::Test {
protected:
    GameServicesTest() {
        engine::Services::installNull();
        video = &engine::services().setVideoAds(std::make_unique<engine::FakeVideoAds>());
        promo = &engine::services().setInterstitialAds(std::make_unique<engine::FakeInterstitialAds>());
        rating = &engine::services().setRating(std::make_unique<engine::FakeRatingPrompt>());
        sheet = &engine::services().setShareSheet(std::make_unique<engine::RecordingShareSheet>());
    }

    engine::FakeVideoAds* video = nullptr;
    engine::FakeInterstitialAds* promo = nullptr;
    engine::FakeRatingPrompt* rating = nullptr;
    engine::RecordingShareSheet* sheet = nullptr;
};

TEST_F(GameServicesTest, RewardedVideosUseThePlatformsRewardZone) {
    GameServices::initAds({});
    ASSERT_EQ(video->configurations().size(), 1u);
    EXPECT_EQ(video->configurations()[0].appId, AdManager::appId());
    // The caller names no zone at all, so the first slot proves that the platform's reward zone
    // was filled in. The later calls rely on the same zone.
    EXPECT_EQ(video->configurations()[0].zones[0], AdManager::rewardZone());

    EXPECT_FALSE(GameServices::isRewardReady(AdManager::REWARD_PIPS));
    video->setRewardedReady(AdManager::rewardZone(), true);
    EXPECT_TRUE(GameServices::isRewardReady(AdManager::REWARD_PIPS));
    GameServices::disableReward(AdManager::REWARD_PIPS);
    EXPECT_FALSE(GameServices::isRewardReady(AdManager::REWARD_PIPS));
    // The reward has to be enabled again before the show. A disabled one would run the callback at
    // once with false, and there would be no play to check.
    GameServices::enableReward(AdManager::REWARD_PIPS);

    // The list is captured by reference and must outlive the ad, which ends with the finish call
    // below.
    std::vector<bool> told;
    GameServices::showRewardVideo(AdManager::REWARD_PIPS, [&](bool watched) { told.push_back(watched); });
    EXPECT_TRUE(GameServices::isAdShowing());
    ASSERT_EQ(video->plays().size(), 1u);
    EXPECT_EQ(video->plays()[0].zone, AdManager::rewardZone());
    video->finish(true);
    EXPECT_EQ(told, (std::vector<bool>{true}));
}

TEST_F(GameServicesTest, InterstitialIsTheDefaultLocationsOrTheVideoAd) {
    GameServices::initAds({});
    EXPECT_FALSE(GameServices::isInterstitialReady());
    video->setVideoReady(AdManager::interstitialZone(), true);
    EXPECT_TRUE(GameServices::isInterstitialReady());
    // The video is withdrawn before the interstitial is cached, so each true answer rests on one
    // source alone and shows that either is enough.
    video->setVideoReady(AdManager::interstitialZone(), false);
    promo->setCached("Default", true);
    ASSERT_TRUE(GameServices::isInterstitialReady());
    int restarts = 0;
    // The flag is ignored because the game carries on whatever became of the ad. The count shows
    // that the callback ran once, and only after the dismissal.
    GameServices::showInterstitial([&](bool) { ++restarts; });
    EXPECT_EQ(promo->shows(), (std::vector<std::string>{"Default"}));
    promo->dismiss();
    EXPECT_EQ(restarts, 1);
}

TEST_F(GameServicesTest, RatingKitIsSetUpOnceWithTheGamesTextsAndConditions) {
    EXPECT_TRUE(GameServices::isRatingSupported());
    EXPECT_FALSE(GameServices::ratingConditionsMet());
    GameServices::startRatingKit();
    // By now several calls have gone to the kit, yet one set-up is expected. Callers need not
    // worry about which of them comes first.
    GameServices::countRatingEvent();
    ASSERT_EQ(rating->setups.size(), 1u) << "set up by the first call only";
    const engine::RatingPromptSetup& s = rating->setups[0];
    EXPECT_EQ(s.title, "Enjoying Quiblo?");
    EXPECT_EQ(s.message,
              "Why not take a sec to rate it? Ratings help others find Quiblo in the app stores and let us know we're "
              "doing a good job!");
    EXPECT_EQ(s.rateButton, "OK, Rate It Now!");
    EXPECT_EQ(s.laterButton, "Not Now");
    EXPECT_EQ(s.alreadyRatedButton, "Already Did");
    // These values are only handed to the kit. The double does not work out from them whether to
    // ask; its conditions flag decides that, and it is switched by hand further down.
    EXPECT_EQ(s.conditions.daysUntilPrompt, 0);
    EXPECT_EQ(s.conditions.usesUntilPrompt, 3);
    EXPECT_EQ(s.conditions.eventsUntilPrompt, 0);
    EXPECT_EQ(s.conditions.daysBeforeReminding, 1);
    // The kit must not prompt by itself, because the game asks ratingConditionsMet and passes the
    // player's answer on through the calls below.
    EXPECT_FALSE(s.promptAutomatically);
    EXPECT_EQ(s.ratingPageUrl, settings::GAME_URL);
    EXPECT_EQ(s.appStoreId, settings::APPSTORE_ID);
    EXPECT_EQ(rating->events, 1);

    rating->conditions = true;
    EXPECT_TRUE(GameServices::ratingConditionsMet());
    GameServices::openRatingPage();
    GameServices::ratingLater();
    GameServices::ratingNever();
    EXPECT_EQ(rating->pageOpens, 1);
    EXPECT_EQ(rating->laterAnswers, 1);
    EXPECT_EQ(rating->neverAnswers, 1);
}

TEST_F(GameServicesTest, WithoutARatingKitNothingIsAskedAndALineSaysSo) {
    rating->supported = false;
    // The conditions are set to met on purpose, so the false answer below can come only from the
    // missing support.
    rating->conditions = true;
    engine::LogCapture log;
    GameServices::startRatingKit();
    EXPECT_TRUE(log.contains("rating kit not supported"));
    EXPECT_FALSE(GameServices::isRatingSupported());
    EXPECT_FALSE(GameServices::ratingConditionsMet());
    // Without support these calls must be harmless: no set-up is made and no page is opened.
    GameServices::countRatingEvent();
    GameServices::openRatingPage();
    EXPECT_TRUE(rating->setups.empty());
    EXPECT_EQ(rating->pageOpens, 0);
}

TEST_F(GameServicesTest, ShareSendsTheGamesRecord) {
    GameServices::share();
    ASSERT_EQ(sheet->shared.size(), 1u);
    const engine::ShareRecord& r = sheet->shared[0];
    // Looping over pointers to the four fields checks that every channel carries the same text, so
    // one left empty would fail. The loop over links does the same.
    for (const std::string* text : {&r.defaultText, &r.messageText, &r.twitterText, &r.facebookText})
        EXPECT_EQ(*text, "Play Quiblo: A Dominos/Mahjong Game Now!");
    for (const std::string* link : {&r.defaultLink, &r.messageLink, &r.twitterLink, &r.facebookLink})
        EXPECT_EQ(*link, settings::GAME_URL);
    EXPECT_TRUE(r.useDefaultLink);

    // The sheet now refuses to show. The failure is expected as a log line, and the capture begins
    // after the successful share, so the line must come from this second one.
    sheet->shareResult = false;
    engine::LogCapture log;
    GameServices::share();
    EXPECT_TRUE(log.contains("share sheet could not be shown"));
}

}  // namespace
}  // namespace quiblo
