// The desktop's ad networks: house ads for the game itself, played as full-screen panels on the display list.
#pragma once

#include "engine/ads/HouseAdPanel.h"
#include "engine/ads/HousePromotion.h"
#include "engine/ads/InterstitialAdClient.h"
#include "engine/ads/VideoAdClient.h"
#include "engine/anim/CallHandle.h"
#include "engine/anim/FrameCallbackHandle.h"

#include <map>
#include <memory>
#include <set>
#include <string>

union SDL_Event;

namespace engine {

class AssetManager;
class Container;
class Juggler;

// Serves both networks' calls: a rewarded video (15 s, no skip), a plain video
// ad and a cross-promotion interstitial (6 s, closable after 3 s), every zone
// alike. Nothing is ready until the app attaches a top-most layer and its frame
// clock; each kind is then ready a short load after attaching and again after
// every showing, and a location asked for is cached after the same load. All
// timing is on that clock, so a virtual clock drives it in tests.
//
// An ad ends when the player presses its close control: a video reports
// "watched" when it had played to its end. Closing the window or quitting the
// game during an ad ends it at once: a video cut short is reported not
// watched, and an interstitial dismissed, as every interstitial must be.
class HouseAdNetwork final : public VideoAdClient, public InterstitialAdClient {
public:
    static constexpr double kLoadSeconds = 2.0;

    HouseAdNetwork();
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    // Where ads are drawn (the ad goes on top of the layer's children), whose
    // clock times them, and what they show. Attaching again moves them.
    void attach(Container& topLayer, Juggler& clock, const AssetManager* assets, HousePromotion promotion);
    // Ends an ad on screen as abandoned and forgets the layer and clock.
    void detach();
    bool isAttached() const { return layer_ != nullptr; }

    bool isSupported() const override { return true; }
    void configure(const std::string& version, const std::string& appId, const Zones& zones) override;
    bool isRewardedVideoReady(const std::string& zone) const override;
    bool isVideoReady(const std::string& zone) const override;
    void playRewardedVideo(const std::string& zone, bool showPopup) override;
    void playVideo(const std::string& zone) override;
    // Any of its ads, interstitials included: they share the screen.
    bool isPlaying() const override { return panel_ != nullptr; }

    void start(const std::string& appId, const std::string& signature) override;
    void cacheInterstitial(const std::string& location) override;
    bool hasInterstitial(const std::string& location) const override;
    void showInterstitial(const std::string& location) override;

    // The window is closing or the game quitting: the ad on screen goes now.
    // The desktop's quit and window-close events do this by
    // themselves while attached.
    void abandon();
    bool isShowing() const { return panel_ != nullptr; }
    // The ad on screen, or nullptr.
    HouseAdPanel* panel() const { return panel_.get(); }

private:
    enum class Kind { RewardedVideo, Video, Interstitial };

    void show(Kind kind, const std::string& where);
    void finish();
    void frame(double seconds);
    void load(Kind kind);
    void loadInterstitial(const std::string& location);
    void refitToStage();
    void cancelTimers();
    void watchQuitEvents(bool on);
    static int onPlatformEvent(void* self, SDL_Event* event);

    bool configured_ = false;
    bool started_ = false;
    bool rewardedLoaded_ = false;
    bool videoLoaded_ = false;
    std::set<std::string> cached_;
    std::set<std::string> wanted_;  // locations asked for before the layer was there
    std::map<std::string, CallHandle> caching_;
    CallHandle rewardedLoading_, videoLoading_;

    Container* layer_ = nullptr;
    std::weak_ptr<const void> layerLife_;
    int layerDestroyListener_ = 0;
    Juggler* clock_ = nullptr;
    FrameCallbackHandle ticker_;
    const AssetManager* assets_ = nullptr;
    HousePromotion promotion_;
    bool watching_ = false;
    unsigned long thread_ = 0;

    std::unique_ptr<HouseAdPanel> panel_;
    std::unique_ptr<HouseAdPanel> retired_;  // closed from its own touch handler; dropped next frame
    Kind showing_ = Kind::RewardedVideo;
    std::string showingWhere_;
    int interstitialsShown_ = 0;
};

}  // namespace engine
