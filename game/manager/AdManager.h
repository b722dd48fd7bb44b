// The game's one door to advertising: rewarded videos, video ads and cross-promotion interstitials.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Container;
class Juggler;
struct HousePromotion;
}  // namespace engine

namespace quiblo {

// Static façade over one hidden manager, made by the first call. Callers ask
// whether an ad is ready, show one with a callback, and switch rewards off and
// on; the networks are the services' video and interstitial clients.
//
// A callback runs once when its ad is over, or at once when nothing can be
// shown, and is told whether the ad was watched to its end: a reward is paid
// only when it was. All sound is paused while an ad plays.
class AdManager {
public:
    AdManager() = delete;

    static inline const std::string EVENT_NOTINITIATED = "error-notinitiated";
    static inline const std::string EVENT_NOTSUPPORTED = "error-notsupported";
    static inline const std::string EVENT_REWARDSUCCESS = "reward-successful";
    static inline const std::string EVENT_REWARDFAIL = "reward-falied";
    static inline const std::string EVENT_REWARDREADY = "reward-ready";

    // The two rewarded videos of the game and the one interstitial location.
    static inline const std::string REWARD_PIPS = "tandemic.quiblo.reward.pips";
    static inline const std::string REWARD_CONTINUE = "tandemic.quiblo.reward.continue";
    static inline const std::string CHARTBOOST_LOCATION = "Default";

    using Callback = std::function<void(bool watched)>;
    using Listener = std::function<void(const std::string& event)>;

    // Creates the manager and starts both networks. `zoneIds` is used from its
    // end towards its start and left empty. The reward-failed callback runs
    // after a rewarded video that ended without being watched to its end.
    static void init(const std::string& appId, std::vector<std::string>& zoneIds,
                     std::function<void()> rewardFailedCallback = {});
    static void init(const std::string& appId, std::vector<std::string>&& zoneIds,
                     std::function<void()> rewardFailedCallback = {});
    static void addEventListener(const std::string& event, Listener listener);

    static bool isRewardReady(const std::string& zone, const std::string& rewardId);
    static bool isInterstitialReady(const std::string& zone);
    static bool isChartboostInterstitialReady(const std::string& location);
    static bool isAnyInterstitialReady(const std::string& location, const std::string& zone);

    static void showRewardVideo(const std::string& zone, const std::string& rewardId, Callback callback);
    static void showInterstitialVideo(const std::string& zone, Callback callback);
    static void showChartboostInterstitial(const std::string& location, Callback callback);

    static void disableReward(const std::string& rewardId);
    static void enableReward(const std::string& rewardId);
    // Runs a stored callback whose ad never reported its end (the display was
    // lost while it played), once, as not watched.
    static void execLeftoverCallback();

    // The platform's zones and the network ids, chosen by Constants::IOS.
    static std::string appId();
    static std::string rewardZone();
    static std::string interstitialZone();

    // An ad is on screen (shown and not reported over yet).
    static bool isAdShowing();

    // Gives ads that are drawn by the game's own display list (the desktop's
    // house ads) the app's top-most layer and frame clock; elsewhere nothing.
    static void attachDisplay(engine::Container& topLayer, engine::Juggler& clock);
    // The game's worlds, logo and lines, as the house ad shows them.
    static engine::HousePromotion housePromotion();

    // Forgets the manager and the cached listeners.
    static void reset();

    // The hidden instance, held by the game runtime: the manager, made on
    // first use, and what is kept before it exists.
    struct Manager;
    struct State {
        State();
        ~State();
        State(State&&) noexcept;
        State& operator=(State&&) noexcept;

        std::unique_ptr<Manager> _mgr;
        std::vector<std::pair<std::string, Listener>> _cachedListeners;
    };
    // The current runtime's State.
    static State& state();
};

}  // namespace quiblo
