// The one player data store of the game, reached everywhere as Common::Data:
// where the player is, the running totals, the PIP bank, rank, tutorial and
// option flags, the daily streak, the game mode, the achievements and the
// boost inventory, kept in the local store.
#pragma once

#include "game/data/AchievementDefinition.h"
#include "game/data/LevelList.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quiblo {

// One entry of the boost inventory.
struct PaidPowerUp {
    std::string type;  // "addtiles", "addtime" or "collapse"
    int count = 0;
};

struct UserAttributes {
    int userGroup = 0;
};

// GameData owns the level list (LevelList, in its own files) and the player's
// persistent state. Only its operations change that state, and the ones that
// must persist save the store themselves before they return.
class GameData : public LevelList {
public:
    static inline const std::string RECORD = "td_quiblo";
    static inline const std::string USER_RECORD = "td_user";
    static inline const std::string REWARD_PIPS = "tandemic.quiblo.reward.pips";
    static inline const std::string REWARD_CONTINUE = "tandemic.quiblo.reward.continue";

    // Loads everything from the store in this order: boost inventory and
    // achievements, player data, game mode (which saves), first-run grant.
    GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;
    virtual ~GameData() = default;

    // --- position and mode
    int CurrentGroupIndex = 0;
    int CurrentGroupLevelIndex = 0;
    int CurrentIndex = 0;
    int LastTimedGroupIndex = 0;
    int TutorialSavedGroupIndex = -1;
    std::string GameMode = "default";
    bool AutoStart_PuzzleMode = true;

    // --- running totals and progress
    int TotalScore = 0;
    int TotalMoves = 0;
    int Bank = 0;
    int PlayerRank = 0;
    std::string PlayerRankName;
    int GroupRank = -1;

    // --- tutorial and option flags
    bool ShowTutorial = true;
    bool ShowTutorialPuzzle = true;
    bool TutorialCompleted = false;
    bool TutorialCompletedPuzzle = false;
    bool ShowAddBoostsReminder = true;
    bool LeftHandEnabled = false;
    bool NotificationsRequested = false;
    bool NotificationsEnabled = false;

    // --- daily-launch streak
    double GameLaunchLast = 0;  // ms since the Unix epoch
    unsigned GameLaunchDailyCount = 1;

    // --- achievements held, in the order earned
    std::vector<AchievementDefinition> PlayerAchievements;

    // --- boost inventory and tutorial overrides
    std::vector<PaidPowerUp> PaidPowerUps;
    std::map<std::string, int> OverridePowerUps;

    // Persistence.
    void savePlayerData(bool firstRun = false);
    UserAttributes getUserAttributes();

    // Mode and position.
    bool isPuzzleMode() const;
    void changeGameMode(const std::string& mode = "");
    void setLevelType();
    void setGroupIndex(int group);
    void resetGroupIndex();
    bool checkExistingGame() const;
    bool checkShowTutorial() const;

    // Tutorial and options.
    void recordTutorialShown();
    void resetTutorialShown();
    void recordTutorialCompleted();
    bool isTutorialCompleted() const;
    void recordAddBoostsShown();
    void recordLeftHandEnabled(bool enabled);

    // Running totals: reach the store with the next save.
    void updateBank(int amount = -1);
    void updateRank(int amount = -1);
    void updateScore(int amount = -1);
    void updateMoves(int moves = 0, bool reset = false);
    void resetTotals();

    // Ranks and achievements.
    std::string getPlayerRankLevel(bool update = false);
    std::string getGroupRankName(int rank = -1) const;
    void updateGroupRank(int grp = 0);
    std::vector<AchievementDefinition> findAchievements(int pips, int group = -1) const;
    bool hasAchievement(const std::string& id) const;
    const AchievementDefinition* getPlayerAchievement(const std::string& id) const;
    bool canRecordAchievement(const std::string& id) const;
    bool recordAchievement(const std::string& id, bool skipCheck = false, bool skipSave = false);
    void saveAchievementData();
    // The daily definition this launch earned, if any.
    std::optional<AchievementDefinition> recordGameLaunchDaily();

    // Boost inventory and costs.
    int getPaidPowerUpCount(const std::string& type) const;
    bool usePaidPowerUp(const std::string& type);
    bool checkForEmptyPaidPowerUp() const;
    int getCoinPowerUpCost(const std::string& type, int count = 5, bool useAddBoosts = false) const;
    bool redeemCoinPowerUp(const std::string& type, int count = 5, bool useAddBoosts = false);
    void SetPowerUpOverrides(int addtiles = 0, int addtime = 0, int collapse = 0);
    int getOverridePowerUpCount(const std::string& type) const;
    void useOverridePowerUp(const std::string& type);
    void savePowerUpData();
    void recordInAppReward(const std::string& productid, int reward, const std::function<void()>& callback = {});

private:
    void loadRecord();
    void loadPowerUpData();
    void loadAchievementData();
    void loadPlayerData();
    void loadGameMode();
    void checkForFirstRun();
    void flushRecord();
    PaidPowerUp* firstPowerUp(const std::string& type);
    const PaidPowerUp* firstPowerUp(const std::string& type) const;
    nlohmann::json playerObject() const;
    nlohmann::json savedLevels() const;
    // The saved-level text, rebuilt only when the list or a level's flag changed:
    // a save at every group change must stay cheap for the frame.
    const std::string& savedLevelsText();

    // The "td_quiblo" dictionary as last loaded or written; saves set keys in
    // it and write it whole.
    nlohmann::json record_ = nlohmann::json::object();
    bool storedPlayer_ = false;     // the record held a player object at start-up
    bool storedPowerUps_ = false;   // ... or an inventory
    struct SavedLevelKey {
        int index;
        std::string name;
        bool completed;
        bool operator==(const SavedLevelKey&) const = default;
    };
    std::string savedLevelsText_;
    std::vector<SavedLevelKey> savedLevelsKey_;  // what the text was made of
    bool savedLevelsBuilt_ = false;
};

}  // namespace quiblo
