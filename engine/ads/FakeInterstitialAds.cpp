// The interstitial double's bookkeeping.
#include "engine/ads/FakeInterstitialAds.h"

namespace engine {

// Moves a location through cached, showing and dismissed, and passes dismissals and cache arrivals
// on through the base class's report calls.
void FakeInterstitialAds::setCached(const std::string& location, bool cached) {
    if (cached) cached_.insert(location);
    else cached_.erase(location);
}

void FakeInterstitialAds::showInterstitial(const std::string& location) {
    shows_.push_back(location);
    cached_.erase(location);
    showing_ = location;
}

bool FakeInterstitialAds::dismiss() {
    if (!showing_) return false;
    std::string location = std::move(*showing_);
    // Cleared before the report, so an ad shown from inside the callback is not wiped afterwards.
    showing_.reset();
    reportDismissed(location);
    return true;
}

void FakeInterstitialAds::cacheArrived(const std::string& location) {
    cached_.insert(location);
    reportCached(location);
}

}  // namespace engine
