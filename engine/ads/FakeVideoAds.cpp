// The video ad double's bookkeeping.
#include "engine/ads/FakeVideoAds.h"

namespace engine {

// Records configurations and plays, and answers readiness from per-zone flags. Both kinds of play
// go through play(), and finish() ends the current one with a report.
void FakeVideoAds::configure(const std::string& version, const std::string& appId, const Zones& zones) {
    configurations_.push_back({version, appId, zones});
}

bool FakeVideoAds::isRewardedVideoReady(const std::string& zone) const {
    auto it = rewardedReady_.find(zone);
    // A zone that was never set counts as not ready, and asking adds no entry.
    return it != rewardedReady_.end() && it->second;
}

bool FakeVideoAds::isVideoReady(const std::string& zone) const {
    auto it = videoReady_.find(zone);
    return it != videoReady_.end() && it->second;
}

void FakeVideoAds::playRewardedVideo(const std::string& zone, bool showPopup) { play({zone, true, showPopup}); }

void FakeVideoAds::playVideo(const std::string& zone) { play({zone, false, false}); }

void FakeVideoAds::play(Play p) {
    plays_.push_back(p);
    playing_ = std::move(p);
    // Must follow the assignment to playing_, since finish() reports nothing when no video plays.
    if (finishAtOnce) finish(*finishAtOnce);
}

bool FakeVideoAds::finish(bool watched) {
    if (!playing_) return false;
    Play ended = std::move(*playing_);
    playing_.reset();
    reportFinished({ended.zone, ended.rewarded, watched});
    return true;
}

}  // namespace engine
