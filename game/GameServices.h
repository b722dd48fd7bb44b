// The outside kits the game's flow calls: rewarded videos and interstitials, the rating kit, the share sheet.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Container;
struct RatingPromptSetup;
struct ShareRecord;
}  // namespace engine

namespace quiblo {

// One door from the controller and its router to the ad service, the rating
// kit and the share sheet, so the flow reads the same whichever of them a
// platform has. A kit that is missing answers "not ready" or "not
// supported", and a video that cannot be shown reports not watched at once.
class GameServices {
public:
    GameServices() = delete;

    using Watched = std::function<void(bool watched)>;

    // Gives ads drawn by the game itself (the desktop's house ads) the app's
    // top-most layer; they run on the game's clock.
    static void attachAdDisplay(engine::Container& topLayer);
    // Starts the ad service with the platform's app id and rewarded zone.
    static void initAds(std::function<void()> rewardFailed);
    static void enableReward(const std::string& rewardId);
    static void disableReward(const std::string& rewardId);
    static bool isRewardReady(const std::string& rewardId);
    // Plays the rewarded video; `done` runs once, told whether it was watched to its end.
    static void showRewardVideo(const std::string& rewardId, Watched done);
    static bool isInterstitialReady();
    static void showInterstitial(Watched done);
    static bool isAdShowing();

    // Sets the rating kit up once per run with the game's texts and prompt
    // conditions (the other rating calls do it when it has not been done);
    // logs a line when the platform has no rating kit.
    static void startRatingKit();
    // One significant event for the kit (the game has become ready).
    static void countRatingEvent();
    static bool isRatingSupported();
    static bool ratingConditionsMet();
    static void openRatingPage();
    static void ratingLater();
    static void ratingNever();

    // The share sheet with the game's share record.
    static void share();

    static engine::RatingPromptSetup ratingSetup();
    static engine::ShareRecord shareRecord();
};

}  // namespace quiblo
