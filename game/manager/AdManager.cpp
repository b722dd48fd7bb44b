// Ads: readiness, showing with a callback, reward switches, sound around an ad, the networks' reports.
#include "game/manager/AdManager.h"

#include "engine/ads/HousePromotion.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/GameRuntime.h"
#include "game/manager/SoundManager.h"

#include <memory>
#include <utility>

namespace quiblo {

// The one manager. It reaches its networks through the services each time
// (never a pointer kept from init), so a test that installs new services
// leaves nothing dangling here.
struct AdManager::Manager {
    bool _adColony = false;  // the video network is this manager's (after init)
    std::string _appId;
    std::vector<std::string> _zones;
    bool _isInit = false;
    AdManager::Callback _callback;
    bool _callbackExecuted = true;
    std::function<void()> _rewardFailedCallback;
    bool _useChartboost = true;
    bool _chartboost = false;  // the interstitial network is this manager's (after init)
    std::map<std::string, bool> _v4vcDisabled;

    std::multimap<std::string, AdManager::Listener> listeners;
    // The ad shown last has not reported its end yet, and whether it was a rewarded video.
    bool adPlaying = false;
    bool playingRewarded = false;
    bool soundPaused = false;

    engine::VideoAdClient* adColony() const { return _adColony ? &engine::services().videoAds() : nullptr; }
    engine::InterstitialAdClient* chartboost() const {
        return _chartboost ? &engine::services().interstitialAds() : nullptr;
    }
};

AdManager::State::State() = default;
AdManager::State::~State() = default;
AdManager::State::State(State&&) noexcept = default;
AdManager::State& AdManager::State::operator=(State&&) noexcept = default;

AdManager::State& AdManager::state() { return GameRuntime::current().ads; }

namespace {

using Manager = AdManager::Manager;

Manager& manager() {
    AdManager::State& s = AdManager::state();
    if (!s._mgr) {
        s._mgr = std::make_unique<Manager>();
        for (auto& [event, listener] : s._cachedListeners) s._mgr->listeners.emplace(event, std::move(listener));
        s._cachedListeners.clear();
    }
    return *s._mgr;
}

void raise(const std::string& event) {
    // A copy: a listener may add listeners.
    std::vector<AdManager::Listener> toCall;
    Manager& m = manager();
    for (auto [it, end] = m.listeners.equal_range(event); it != end; ++it) toCall.push_back(it->second);
    for (const auto& listener : toCall) {
        if (listener) listener(event);
    }
}

// Every public query and command but init and addEventListener starts here.
Manager& checked() {
    Manager& m = manager();
    if (!m._isInit) raise(AdManager::EVENT_NOTINITIATED);
    return manager();
}

bool isDisabled(const Manager& m, const std::string& rewardId) {
    auto it = m._v4vcDisabled.find(rewardId);
    return it != m._v4vcDisabled.end() && it->second;
}

bool rewardReady(const Manager& m, const std::string& zone, const std::string& rewardId) {
    engine::VideoAdClient* video = m.adColony();
    return m._isInit && video && video->isRewardedVideoReady(zone) && !isDisabled(m, rewardId);
}

bool videoReady(const Manager& m, const std::string& zone) {
    engine::VideoAdClient* video = m.adColony();
    return m._isInit && video && video->isVideoReady(zone);
}

bool chartboostReady(const Manager& m, const std::string& location) {
    engine::InterstitialAdClient* promo = m.chartboost();
    return promo && promo->hasInterstitial(location);
}

void pauseSound(Manager& m) {
    if (m.soundPaused) return;
    m.soundPaused = true;
    SoundManager::pauseAll();
}

void resumeSound(Manager& m) {
    if (!m.soundPaused) return;
    m.soundPaused = false;
    SoundManager::resumeAll();
}

void runNow(const AdManager::Callback& callback) {
    if (callback) callback(false);
}

// The sound is paused before the network is asked, so a network that reports
// the end at once (nothing to play after all) still leaves the sound running.
void startAd(Manager& m, AdManager::Callback callback, bool rewarded, const std::function<void()>& play) {
    m._callback = std::move(callback);
    m._callbackExecuted = false;
    m.adPlaying = true;
    m.playingRewarded = rewarded;
    pauseSound(m);
    play();
}

// Runs the stored callback once. It may show another ad, which stores a new
// callback: nothing of the manager is touched after it returns.
void runStoredCallback(Manager& m, bool watched) {
    if (m._callbackExecuted || !m._callback) {
        m._callbackExecuted = true;
        return;
    }
    m._callbackExecuted = true;
    AdManager::Callback callback = m._callback;
    callback(watched);
}

// Our renderer keeps its context across an ad; a platform whose ads take the
// display would make the game's rendering context current again here.
void restoreRenderingContext() {}

void onVideoFinished(const engine::VideoAdFinish& finish) {
    if (!AdManager::state()._mgr) return;
    Manager& m = *AdManager::state()._mgr;
    restoreRenderingContext();
    const bool rewardMissed = m.adPlaying && m.playingRewarded && !finish.watched;
    const std::function<void()> rewardFailed = m._rewardFailedCallback;
    m.adPlaying = false;
    resumeSound(m);
    runStoredCallback(m, finish.watched);
    // Tells the player why no reward came.
    if (rewardMissed && rewardFailed) rewardFailed();
}

void onInterstitialDismissed(const std::string& /*location*/) {
    if (!AdManager::state()._mgr) return;
    Manager& m = *AdManager::state()._mgr;
    restoreRenderingContext();
    m.adPlaying = false;
    resumeSound(m);
    runStoredCallback(m, true);
}

void startChartboost(const std::string& appId, const std::string& signature) {
    engine::InterstitialAdClient& promo = engine::services().interstitialAds();
    promo.start(appId, signature);
    promo.setListener({
        .dismissed = [](const std::string& location) { onInterstitialDismissed(location); },
        .failedToLoad =
            [](const std::string& location, const std::string& error) {
                engine::log("[AdManager] interstitial failed to load for " + location + ": " + error);
            },
        .cached = [](const std::string& location) { engine::log("[AdManager] interstitial cached for " + location); },
    });
    promo.cacheInterstitial(AdManager::CHARTBOOST_LOCATION);
}

}  // namespace

void AdManager::init(const std::string& appId, std::vector<std::string>& zoneIds,
                     std::function<void()> rewardFailedCallback) {
    Manager& m = manager();
    m._zones.assign(zoneIds.rbegin(), zoneIds.rend());
    zoneIds.clear();
    m._appId = appId;
    if (rewardFailedCallback) m._rewardFailedCallback = std::move(rewardFailedCallback);

    m._adColony = true;
    m._chartboost = true;
    startChartboost(Constants::IOS ? Constants::CROSSPROMO_ID_IOS : Constants::CROSSPROMO_ID,
                    Constants::IOS ? Constants::CROSSPROMO_KEY_IOS : Constants::CROSSPROMO_KEY);

    engine::VideoAdClient& video = engine::services().videoAds();
    if (video.isSupported()) {
        video.setFinishListener([](const engine::VideoAdFinish& finish) { onVideoFinished(finish); });
        engine::VideoAdClient::Zones zones;
        for (std::size_t i = 0; i < zones.size(); ++i) zones[i] = i < m._zones.size() ? m._zones[i] : "";
        video.configure("1.0", m._appId, zones);
        m._isInit = true;
    } else {
        engine::log("[AdManager] AD PROVIDER NOT SUPPORTED");
        raise(EVENT_NOTSUPPORTED);
    }
}

void AdManager::init(const std::string& appId, std::vector<std::string>&& zoneIds,
                     std::function<void()> rewardFailedCallback) {
    init(appId, zoneIds, std::move(rewardFailedCallback));
}

void AdManager::addEventListener(const std::string& event, Listener listener) {
    State& s = state();
    if (s._mgr) s._mgr->listeners.emplace(event, std::move(listener));
    else s._cachedListeners.emplace_back(event, std::move(listener));
}

bool AdManager::isRewardReady(const std::string& zone, const std::string& rewardId) {
    return rewardReady(checked(), zone, rewardId);
}

bool AdManager::isInterstitialReady(const std::string& zone) { return videoReady(checked(), zone); }

bool AdManager::isChartboostInterstitialReady(const std::string& location) {
    return chartboostReady(checked(), location);
}

bool AdManager::isAnyInterstitialReady(const std::string& location, const std::string& zone) {
    const Manager& m = checked();
    return chartboostReady(m, location) || videoReady(m, zone);
}

void AdManager::showRewardVideo(const std::string& zone, const std::string& rewardId, Callback callback) {
    Manager& m = checked();
    if (!rewardReady(m, zone, rewardId)) return runNow(callback);
    engine::VideoAdClient* video = m.adColony();
    startAd(m, std::move(callback), true, [video, zone] { video->playRewardedVideo(zone, false); });
}

void AdManager::showInterstitialVideo(const std::string& zone, Callback callback) {
    Manager& m = checked();
    if (!videoReady(m, zone)) return runNow(callback);
    engine::VideoAdClient* video = m.adColony();
    startAd(m, std::move(callback), false, [video, zone] { video->playVideo(zone); });
}

void AdManager::showChartboostInterstitial(const std::string& location, Callback callback) {
    Manager& m = checked();
    engine::InterstitialAdClient* promo = m.chartboost();
    if (chartboostReady(m, location)) {
        startAd(m, std::move(callback), false, [promo, location] { promo->showInterstitial(location); });
        return;
    }
    // None cached: ask for one for next time, and play a video ad instead if one is there.
    if (promo) promo->cacheInterstitial(location);
    const std::string zone = interstitialZone();
    if (!videoReady(m, zone)) return runNow(callback);
    engine::VideoAdClient* video = m.adColony();
    startAd(m, std::move(callback), false, [video, zone] { video->playVideo(zone); });
}

void AdManager::disableReward(const std::string& rewardId) { checked()._v4vcDisabled[rewardId] = true; }

void AdManager::enableReward(const std::string& rewardId) { checked()._v4vcDisabled.erase(rewardId); }

void AdManager::execLeftoverCallback() {
    Manager& m = checked();
    engine::VideoAdClient* video = m.adColony();
    if (!video || !video->isSupported() || !m._isInit || !m._callback || m._callbackExecuted) return;
    // Still on screen (the display came back under it): its own report will come.
    if (video->isPlaying()) return;
    // Its end was never reported: the sound comes back, and nothing counts as watched.
    m.adPlaying = false;
    resumeSound(m);
    runStoredCallback(m, false);
}

std::string AdManager::appId() { return Constants::IOS ? Constants::ADPROVIDER_ID_IOS : Constants::ADPROVIDER_ID; }

std::string AdManager::rewardZone() {
    return Constants::IOS ? Constants::ADPROVIDER_REWARDKEY_IOS : Constants::ADPROVIDER_REWARDKEY;
}

std::string AdManager::interstitialZone() {
    return Constants::IOS ? Constants::ADPROVIDER_INSTKEY_IOS : Constants::ADPROVIDER_INSTKEY;
}

bool AdManager::isAdShowing() { return AdManager::state()._mgr && AdManager::state()._mgr->adPlaying; }

void AdManager::attachDisplay(engine::Container& topLayer, engine::Juggler& clock) {
    if (engine::HouseAdNetwork* house = engine::services().houseAds()) {
        house->attach(topLayer, clock, Assets::manager(), housePromotion());
    }
}

engine::HousePromotion AdManager::housePromotion() {
    engine::HousePromotion p;
    // The world's name, its art's colour word and its level type. A world wears
    // the interface colour of the type before it (Common's colour table).
    struct WorldArt {
        const char* name;
        const char* art;
        int colourOf;
    };
    static constexpr WorldArt kWorlds[] = {
        {"WORLD: BLUE", "blue", Common::LEVELTYPE_DEFAULT},   {"WORLD: ORANGE", "orange", Common::LEVELTYPE_BLUE},
        {"WORLD: AQUA", "algae", Common::LEVELTYPE_ORANGE},   {"WORLD: PINK", "pink", Common::LEVELTYPE_ALGAE},
        {"WORLD: PURPLE", "purple", Common::LEVELTYPE_PINK},  {"WORLD: GREEN", "green", Common::LEVELTYPE_PURPLE},
        {"WORLD: RED", "red", Common::LEVELTYPE_GREEN},       {"CHRISTMAS PUZZLES", "christmas", Common::LEVELTYPE_CHRISTMAS},
    };
    for (const WorldArt& w : kWorlds) {
        const std::string art = w.art;
        p.worlds.push_back({w.name, "tile-" + art, "tile-dot-" + art, "layer-bg-tile-" + art,
                            engine::Color::rgb(Common::getLevelTypeColorCode(w.colourOf))});
    }
    p.logoTexture = "layer-logo";
    p.plainTileTexture = "tile-white";
    p.tagline = "TAP THE TILES. CLEAR THE LAYERS.";
    p.closingLine = "HOW DEEP CAN YOU GO?";
    p.rewardLine = "REWARD EARNED!";
    p.headlineFont = "FixedSys48Reg";
    p.labelFont = "FixedSys28Reg";
    return p;
}

void AdManager::reset() { state() = State{}; }

}  // namespace quiblo
