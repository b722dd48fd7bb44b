// Test double of the interstitial ad network: tests set what is cached and send its reports.
#pragma once

#include "engine/ads/InterstitialAdClient.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Shows nothing. An interstitial is cached where the test said so (setCached
// or cacheArrived); showing one uses it up and leaves it "showing" until
// dismiss().
class FakeInterstitialAds final : public InterstitialAdClient {
public:
    struct Start {
        std::string appId;
        std::string signature;
    };

    void setCached(const std::string& location, bool cached);

    void start(const std::string& appId, const std::string& signature) override { starts_.push_back({appId, signature}); }
    void cacheInterstitial(const std::string& location) override { cacheRequests_.push_back(location); }
    bool hasInterstitial(const std::string& location) const override { return cached_.count(location) != 0; }
    void showInterstitial(const std::string& location) override;

    // The network's reports, as the test makes them happen.
    bool dismiss();  // false when nothing shows
    void cacheArrived(const std::string& location);
    void cacheFailed(const std::string& location, const std::string& error) { reportFailedToLoad(location, error); }

    bool isShowing() const { return showing_.has_value(); }
    const std::vector<Start>& starts() const { return starts_; }
    const std::vector<std::string>& cacheRequests() const { return cacheRequests_; }
    const std::vector<std::string>& shows() const { return shows_; }

private:
    std::set<std::string> cached_;
    std::vector<Start> starts_;
    std::vector<std::string> cacheRequests_;
    std::vector<std::string> shows_;
    std::optional<std::string> showing_;
};

}  // namespace engine
