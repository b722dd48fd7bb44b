// Reports the game's numbered events and screens to the two analytics back
// ends, and answers whether the player is in one of the built-in A/B
// experiments.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace quiblo {

class AnalyticsManager {
public:
    struct Experiment {
        int id;
        std::string name;
        std::string status;  // "test", "success", "failed", "inactive" or anything else (dated)
        int userGroupStart;
        int userGroupEnd;
        std::string startDate;  // YYYY-MM-DD
        std::string endDate;
    };

    struct UserAttributes {
        int userGroup = 0;
        int userSegment = 0;
        std::string rank;
    };

    // The manager's hidden instance; each GameRuntime holds one.
    struct State {
        bool initialised = false;      // the web client exists: events may be sent
        bool gameInitialised = false;  // the game-analytics client was set up
        bool firstRunPending = false;  // the first-run event waits for init
        std::optional<UserAttributes> attributes;
        std::map<int, Experiment> experiments;
        std::optional<std::map<int, Experiment>> given;  // useExperiments
    };
    // The current runtime's State.
    static State& state();

    // Once at start-up, after the player data exists.
    static void init();
    static void trackEvent(int aid, int dataInt = -1, std::optional<std::string> dataVar = std::nullopt,
                           int score = -1);
    static void trackScreen(const std::string& name, const std::string& value);
    static void startSession();
    static void endSession();
    static bool isUserInExperiment(int id);

    static bool isInitialised();
    static std::string eventName(int aid);
    // One word of a rank title: the only word, the second of two, else "".
    static std::string rankWord(const std::string& rankTitle);
    static const std::map<int, Experiment>& experiments();
    // The table built into the game.
    static std::map<int, Experiment> builtInExperiments();
    // Puts `table` in place of the built-in one, now and at every init() of
    // this runtime: tests hand the manager the statuses and dates they need.
    static void useExperiments(std::map<int, Experiment> table);
    static const std::optional<UserAttributes>& userAttributes();

private:
    static void loadUserAttributes();
    static void applyCustomDimensions();
};

}  // namespace quiblo
