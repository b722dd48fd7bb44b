// The interstitial (cross-promotion) ad network as the game sees it: caching and showing by location, its reports.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

// Reports arrive on the game's thread; an absent handler is skipped.
struct InterstitialAdListener {
    std::function<void(const std::string& location)> dismissed;
    std::function<void(const std::string& location, const std::string& error)> failedToLoad;
    std::function<void(const std::string& location)> cached;
};

class InterstitialAdClient {
public:
    virtual ~InterstitialAdClient() = default;

    // The app id and signature are account settings: implementations never log them.
    virtual void start(const std::string& appId, const std::string& signature) = 0;
    // Asks for an interstitial for the location; "cached" or "failed to load" follows.
    virtual void cacheInterstitial(const std::string& location) = 0;
    virtual bool hasInterstitial(const std::string& location) const = 0;
    // Shows the cached interstitial; "dismissed" follows when the player leaves it.
    virtual void showInterstitial(const std::string& location) = 0;

    void setListener(InterstitialAdListener listener) { listener_ = std::move(listener); }

protected:
    void reportDismissed(const std::string& location) {
        auto handler = listener_.dismissed;
        if (handler) handler(location);
    }
    void reportFailedToLoad(const std::string& location, const std::string& error) {
        auto handler = listener_.failedToLoad;
        if (handler) handler(location, error);
    }
    void reportCached(const std::string& location) {
        auto handler = listener_.cached;
        if (handler) handler(location);
    }

private:
    InterstitialAdListener listener_;
};

}  // namespace engine
