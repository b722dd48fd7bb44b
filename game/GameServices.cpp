// The flow's door to the outside kits: the ad service, the rating kit and the share sheet of the platform.
#include "game/GameServices.h"

#include "engine/core/Log.h"
#include "engine/rating/RatingPrompt.h"
#include "engine/services/Services.h"
#include "engine/share/ShareSheet.h"
#include "game/core/GameJuggler.h"
#include "game/manager/AdManager.h"

#include "quiblo_settings.h"

namespace quiblo {
namespace {

// Returns the kit ready for use, or nullptr where the platform has none. The first call that finds
// it unconfigured applies ratingSetup(), so callers need no earlier startRatingKit().
engine::RatingPrompt* ratingKit() {
    engine::RatingPrompt& kit = engine::services().rating();
    if (!kit.isSupported()) return nullptr;
    if (!kit.isConfigured()) kit.configure(GameServices::ratingSetup());
    return &kit;
}

}  // namespace

void GameServices::attachAdDisplay(engine::Container& topLayer) { AdManager::attachDisplay(topLayer, GameJuggler::get()); }

void GameServices::initAds(std::function<void()> rewardFailed) {
    // The rewarded zone given here is the same one isRewardReady() and showRewardVideo() pass
    // later, so the three calls must keep using AdManager::rewardZone().
    AdManager::init(AdManager::appId(), {AdManager::rewardZone()}, std::move(rewardFailed));
}

void GameServices::enableReward(const std::string& rewardId) { AdManager::enableReward(rewardId); }

void GameServices::disableReward(const std::string& rewardId) { AdManager::disableReward(rewardId); }

bool GameServices::isRewardReady(const std::string& rewardId) {
    return AdManager::isRewardReady(AdManager::rewardZone(), rewardId);
}

void GameServices::showRewardVideo(const std::string& rewardId, Watched done) {
    AdManager::showRewardVideo(AdManager::rewardZone(), rewardId, std::move(done));
}

bool GameServices::isInterstitialReady() {
    return AdManager::isAnyInterstitialReady(AdManager::CHARTBOOST_LOCATION, AdManager::interstitialZone());
}

void GameServices::showInterstitial(Watched done) {
    AdManager::showChartboostInterstitial(AdManager::CHARTBOOST_LOCATION, std::move(done));
}

bool GameServices::isAdShowing() { return AdManager::isAdShowing(); }

// Builds a fresh setup on each call and touches no kit; ratingKit() passes it to configure().
engine::RatingPromptSetup GameServices::ratingSetup() {
    engine::RatingPromptSetup setup;
    setup.appStoreId = settings::APPSTORE_ID;
    setup.ratingPageUrl = settings::GAME_URL;
    setup.title = "Enjoying Quiblo?";
    setup.message =
        "Why not take a sec to rate it? Ratings help others find Quiblo in the app stores and let us know we're doing "
        "a good job!";
    setup.rateButton = "OK, Rate It Now!";
    setup.laterButton = "Not Now";
    setup.alreadyRatedButton = "Already Did";
    // Days since the first launch, launches, events, days after "later".
    setup.conditions = {0, 3, 0, 1};
    // The game asks for itself, with its own panels.
    setup.promptAutomatically = false;
    return setup;
}

void GameServices::startRatingKit() {
    // The call matters for its side effect: ratingKit() configures the kit, and only a null result
    // is logged.
    if (!ratingKit()) engine::log("rating kit not supported");
}

void GameServices::countRatingEvent() {
    // Without a kit the event is dropped silently, as are the page, later and never calls below.
    if (engine::RatingPrompt* kit = ratingKit()) kit->logEvent();
}

// Asks the kit directly instead of through ratingKit(), so the question alone does not configure
// it.
bool GameServices::isRatingSupported() { return engine::services().rating().isSupported(); }

bool GameServices::ratingConditionsMet() {
    engine::RatingPrompt* kit = ratingKit();
    // A missing kit reads as conditions not met, so a caller needs no separate support check.
    return kit && kit->conditionsMet();
}

void GameServices::openRatingPage() {
    if (engine::RatingPrompt* kit = ratingKit()) kit->openRatingPage();
}

void GameServices::ratingLater() {
    if (engine::RatingPrompt* kit = ratingKit()) kit->remindLater();
}

void GameServices::ratingNever() {
    if (engine::RatingPrompt* kit = ratingKit()) kit->neverAsk();
}

engine::ShareRecord GameServices::shareRecord() {
    engine::ShareRecord record;
    // Each channel gets the same text, and below the same link; to vary one channel, take it out
    // of the chained assignment.
    record.defaultText = record.messageText = record.twitterText = record.facebookText =
        "Play Quiblo: A Dominos/Mahjong Game Now!";
    record.defaultLink = record.messageLink = record.twitterLink = record.facebookLink = settings::GAME_URL;
    record.useDefaultLink = true;
    return record;
}

void GameServices::share() {
    engine::ShareSheet& sheet = engine::services().shareSheet();
    // The order of the tests matters: share() is attempted only on a supported sheet. An
    // unsupported sheet and a refused share log the same line, and the caller is told of neither.
    if (!sheet.isSupported() || !sheet.share(shareRecord())) engine::log("share sheet could not be shown");
}

}  // namespace quiblo
