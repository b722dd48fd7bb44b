// House ads: readiness on the frame clock, the panel on the top-most layer, reports when it goes.
#include "engine/ads/HouseAdNetwork.h"

#include <SDL.h>

#include "engine/anim/Juggler.h"
#include "engine/core/Log.h"
#include "engine/display/Container.h"
#include "engine/display/Stage.h"

namespace engine {
namespace {

// The design stage, for a layer that is not on a stage yet.
constexpr float kDefaultWidth = 960, kDefaultHeight = 640;

}  // namespace

HouseAdNetwork::HouseAdNetwork() = default;

HouseAdNetwork::~HouseAdNetwork() {
    // Going away with the services: no one is left to hear a report.
    watchQuitEvents(false);
    cancelTimers();
    if (layer_ && !layerLife_.expired() && layerDestroyListener_) layer_->removeDestroyListener(layerDestroyListener_);
}

void HouseAdNetwork::attach(Container& topLayer, Juggler& clock, const AssetManager* assets, HousePromotion promotion) {
    if (layer_) detach();
    layer_ = &topLayer;
    layerLife_ = topLayer.lifetimeToken();
    // The app tears its display down at exit: let go quietly, the game is gone too.
    layerDestroyListener_ = topLayer.addDestroyListener([this](DisplayObject&) {
        layer_ = nullptr;
        layerDestroyListener_ = 0;
        if (panel_) panel_->removeFromParent();
        panel_.reset();
        retired_.reset();
        cancelTimers();
        watchQuitEvents(false);
        clock_ = nullptr;
    });
    clock_ = &clock;
    assets_ = assets;
    promotion_ = std::move(promotion);
    ticker_ = clock.addFrameCallback([this](double seconds) { frame(seconds); });
    watchQuitEvents(true);

    load(Kind::RewardedVideo);
    load(Kind::Video);
    for (const std::string& location : wanted_) loadInterstitial(location);
    wanted_.clear();
}

void HouseAdNetwork::detach() {
    if (!layer_) return;
    abandon();
    if (!layerLife_.expired() && layerDestroyListener_) layer_->removeDestroyListener(layerDestroyListener_);
    layerDestroyListener_ = 0;
    retired_.reset();
    cancelTimers();
    watchQuitEvents(false);
    // What was loading or cached is asked for again on the next attach.
    for (const auto& [location, call] : caching_) wanted_.insert(location);
    caching_.clear();
    rewardedLoaded_ = videoLoaded_ = false;
    layer_ = nullptr;
    clock_ = nullptr;
}

void HouseAdNetwork::cancelTimers() {
    ticker_.cancel();
    rewardedLoading_.cancel();
    videoLoading_.cancel();
    for (auto& [location, call] : caching_) call.cancel();
}

void HouseAdNetwork::configure(const std::string& /*version*/, const std::string& /*appId*/, const Zones& /*zones*/) {
    // The house ad fills every zone; the app id and zones are the real network's business.
    configured_ = true;
}

bool HouseAdNetwork::isRewardedVideoReady(const std::string& /*zone*/) const {
    return configured_ && rewardedLoaded_ && !panel_;
}

bool HouseAdNetwork::isVideoReady(const std::string& /*zone*/) const { return configured_ && videoLoaded_ && !panel_; }

void HouseAdNetwork::playRewardedVideo(const std::string& zone, bool /*showPopup*/) {
    if (!isRewardedVideoReady(zone)) {
        // Nothing to play: the caller still hears that the video is over.
        reportFinished({zone, true, false});
        return;
    }
    show(Kind::RewardedVideo, zone);
}

void HouseAdNetwork::playVideo(const std::string& zone) {
    if (!isVideoReady(zone)) {
        reportFinished({zone, false, false});
        return;
    }
    show(Kind::Video, zone);
}

void HouseAdNetwork::start(const std::string& /*appId*/, const std::string& /*signature*/) { started_ = true; }

void HouseAdNetwork::cacheInterstitial(const std::string& location) {
    if (!started_) {
        reportFailedToLoad(location, "not started");
        return;
    }
    if (cached_.count(location) || caching_.count(location)) return;
    if (!layer_) {
        wanted_.insert(location);
        return;
    }
    loadInterstitial(location);
}

bool HouseAdNetwork::hasInterstitial(const std::string& location) const {
    return started_ && cached_.count(location) != 0 && !panel_;
}

void HouseAdNetwork::showInterstitial(const std::string& location) {
    if (!hasInterstitial(location)) {
        // Every interstitial asked for ends in "dismissed", so the caller goes on.
        reportDismissed(location);
        return;
    }
    cached_.erase(location);
    show(Kind::Interstitial, location);
}

void HouseAdNetwork::load(Kind kind) {
    if (!clock_) return;
    if (kind == Kind::RewardedVideo) {
        rewardedLoading_.cancel();
        rewardedLoading_ = clock_->delayCall(kLoadSeconds, [this] { rewardedLoaded_ = true; });
    } else if (kind == Kind::Video) {
        videoLoading_.cancel();
        videoLoading_ = clock_->delayCall(kLoadSeconds, [this] { videoLoaded_ = true; });
    }
}

void HouseAdNetwork::loadInterstitial(const std::string& location) {
    if (!clock_ || caching_.count(location)) return;
    caching_[location] = clock_->delayCall(kLoadSeconds, [this, location] {
        caching_.erase(location);
        cached_.insert(location);
        reportCached(location);
    });
}

void HouseAdNetwork::show(Kind kind, const std::string& where) {
    if (panel_) {
        log("house ads: an ad is already on screen");
        return;
    }
    const Stage* stage = layer_->stage();
    const float w = stage ? stage->stageWidth() : kDefaultWidth;
    const float h = stage ? stage->stageHeight() : kDefaultHeight;
    const bool rewarded = kind == Kind::RewardedVideo;
    int firstWorld = 0;
    if (!rewarded) {
        // Each interstitial starts at the next few worlds, so a player sees them all.
        firstWorld = interstitialsShown_ * HouseAdPanel::timelineFor(false).worldCount;
        ++interstitialsShown_;
    }
    if (kind == Kind::RewardedVideo) rewardedLoaded_ = false;
    if (kind == Kind::Video) videoLoaded_ = false;
    showing_ = kind;
    showingWhere_ = where;
    panel_ = std::make_unique<HouseAdPanel>(rewarded, promotion_, assets_, w, h, firstWorld);
    panel_->setCloseListener([this] { finish(); });
    layer_->addChild(*panel_);
}

void HouseAdNetwork::abandon() {
    if (panel_) finish();
}

void HouseAdNetwork::finish() {
    if (!panel_) return;
    // A video that reached its end was watched, even when the window closes on its end card.
    const bool watched = panel_->hasEnded();
    panel_->removeFromParent();
    // This may run inside the panel's own touch handler: it goes next frame.
    retired_ = std::move(panel_);
    const Kind kind = showing_;
    const std::string where = showingWhere_;
    if (kind == Kind::Interstitial) {
        // The network caches the next one for the location by itself.
        loadInterstitial(where);
        reportDismissed(where);
    } else {
        load(kind);
        reportFinished({where, kind == Kind::RewardedVideo, watched});
    }
}

void HouseAdNetwork::frame(double seconds) {
    retired_.reset();
    if (!panel_) return;
    refitToStage();
    panel_->advance(seconds);
}

void HouseAdNetwork::refitToStage() {
    // The stage can change shape under the ad (a window resize): the video is
    // a function of its time, so a new panel of the new size picks up there.
    const Stage* stage = layer_ ? layer_->stage() : nullptr;
    if (!stage) return;
    if (panel_->panelWidth() == stage->stageWidth() && panel_->panelHeight() == stage->stageHeight()) return;
    const int firstWorld = showing_ == Kind::RewardedVideo
                               ? 0
                               : (interstitialsShown_ - 1) * HouseAdPanel::timelineFor(false).worldCount;
    auto fresh = std::make_unique<HouseAdPanel>(showing_ == Kind::RewardedVideo, promotion_, assets_,
                                                stage->stageWidth(), stage->stageHeight(), firstWorld);
    fresh->advance(panel_->elapsed());
    fresh->setCloseListener([this] { finish(); });
    panel_->removeFromParent();
    retired_ = std::move(panel_);
    panel_ = std::move(fresh);
    layer_->addChild(*panel_);
}

void HouseAdNetwork::watchQuitEvents(bool on) {
    if (on == watching_) return;
    watching_ = on;
    if (on) {
        thread_ = SDL_ThreadID();
        SDL_AddEventWatch(&HouseAdNetwork::onPlatformEvent, this);
    } else {
        SDL_DelEventWatch(&HouseAdNetwork::onPlatformEvent, this);
    }
}

int HouseAdNetwork::onPlatformEvent(void* self, SDL_Event* event) {
    auto* network = static_cast<HouseAdNetwork*>(self);
    // Events pushed from another thread are left to the frame loop.
    if (!network->panel_ || SDL_ThreadID() != network->thread_) return 1;
    const bool quitting = event->type == SDL_QUIT || event->type == SDL_APP_TERMINATING;
    const bool closing = event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE;
    if (quitting || closing) network->abandon();
    return 1;
}

}  // namespace engine
