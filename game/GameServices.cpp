// The flow's door to the outside kits; while a platform has none of them, nothing is ready and nothing is shown.
#include "game/GameServices.h"

namespace quiblo {

// The ad service, the rating kit and the share sheet join here; until they
// do, the game runs as on a platform without them: WATCH stays disabled, a
// restart needs no interstitial and the rating prompt is never raised.

void GameServices::initAds(std::function<void()>) {}

void GameServices::enableReward(const std::string&) {}

void GameServices::disableReward(const std::string&) {}

bool GameServices::isRewardReady(const std::string&) { return false; }

void GameServices::showRewardVideo(const std::string&, Watched done) {
    if (done) done(false);
}

bool GameServices::isInterstitialReady() { return false; }

void GameServices::showInterstitial(Watched done) {
    if (done) done(false);
}

bool GameServices::isAdShowing() { return false; }

bool GameServices::isRatingSupported() { return false; }

bool GameServices::ratingConditionsMet() { return false; }

void GameServices::openRatingPage() {}

void GameServices::ratingLater() {}

void GameServices::ratingNever() {}

void GameServices::share() {}

}  // namespace quiblo
