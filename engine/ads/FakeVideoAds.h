// Test double of the video ad network: tests set its readiness and send its finish reports.
#pragma once

#include "engine/ads/VideoAdClient.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Plays nothing. Readiness is whatever the test set, per zone and kind; a play
// is recorded and stays "playing" until the test calls finish().
class FakeVideoAds final : public VideoAdClient {
public:
    struct Configuration {
        std::string version;
        std::string appId;
        Zones zones;
    };
    struct Play {
        std::string zone;
        bool rewarded = false;
        bool showPopup = false;
    };

    bool supported = true;
    // When set, every play reports its finish at once, with this "watched" flag.
    std::optional<bool> finishAtOnce;

    void setRewardedReady(const std::string& zone, bool ready) { rewardedReady_[zone] = ready; }
    void setVideoReady(const std::string& zone, bool ready) { videoReady_[zone] = ready; }

    bool isSupported() const override { return supported; }
    void configure(const std::string& version, const std::string& appId, const Zones& zones) override;
    bool isRewardedVideoReady(const std::string& zone) const override;
    bool isVideoReady(const std::string& zone) const override;
    void playRewardedVideo(const std::string& zone, bool showPopup) override;
    void playVideo(const std::string& zone) override;

    // Reports the end of the video playing now; false when none plays.
    bool finish(bool watched);
    // The video goes without a report (the display was lost while it played).
    void vanish() { playing_.reset(); }
    bool isPlaying() const override { return playing_.has_value(); }

    const std::vector<Configuration>& configurations() const { return configurations_; }
    const std::vector<Play>& plays() const { return plays_; }

private:
    void play(Play p);

    std::map<std::string, bool> rewardedReady_;
    std::map<std::string, bool> videoReady_;
    std::vector<Configuration> configurations_;
    std::vector<Play> plays_;
    std::optional<Play> playing_;
};

}  // namespace engine
