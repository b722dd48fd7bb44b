// The player data store: state, its stored form and the operations on it.
#include "game/data/GameData.h"

#include "engine/core/Log.h"
#include "engine/core/Json.h"
#include "engine/services/Services.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/data/PowerUpCosts.h"
#include "game/data/SavedLevel.h"
#include "game/manager/AnalyticsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quiblo {
namespace {

using json = nlohmann::json;

// Keeps the player's progress, bank, boosts and options in memory and mirrors them into one stored
// JSON record. The constructor reads the record, fills the members from it, settles the game mode
// and then decides whether to hand out the starting gifts. After that, the save methods rewrite
// their own keys in record_ and flush the whole record, so keys they do not touch survive. Boosts,
// achievements and levels are stored as JSON text inside the record, the player as a plain object.
// The running-total updates change memory only and rely on a later save.
constexpr int64_t kDayMillis = 24LL * 60 * 60 * 1000;
constexpr int64_t kMinuteMillis = 60LL * 1000;
const char* const kBoostTypes[] = {"addtiles", "addtime", "collapse"};

// A flag counts as set when its value, as text, is exactly "true".
bool flagSet(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    return (it->is_boolean() && it->get<bool>()) || (it->is_string() && it->get<std::string>() == "true");
}

// A stored number that is restored only when above 0 and usable; text, huge
// or fractional-overflow values count as absent.
std::optional<double> positive(const json& obj, const char* key, double max) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return std::nullopt;
    double v = it->get<double>();
    if (!std::isfinite(v) || v <= 0 || v > max) return std::nullopt;
    return v;
}

std::optional<int> positiveInt(const json& obj, const char* key) {
    // The upper bound keeps the cast below defined. The fraction is dropped, so 2.9 is restored as
    // 2.
    auto v = positive(obj, key, std::numeric_limits<int>::max());
    if (!v) return std::nullopt;
    return static_cast<int>(*v);
}

// A key holding JSON text: parsed with the engine's caps; absent, not text
// or not parsing all come back empty (the last with the game's log line).
std::optional<json> textKey(const json& record, const char* key) {
    auto it = record.find(key);
    // A missing key is normal for a new player and is not logged, unlike the two failures below.
    if (it == record.end()) return std::nullopt;
    if (!it->is_string()) {
        engine::log(std::string("local storage load failed: ") + key + " is not JSON text");
        return std::nullopt;
    }
    engine::JsonParseResult parsed = engine::parseJson(it->get<std::string>());
    if (!parsed) {
        engine::log(std::string("local storage load failed: ") + key + ": " + parsed.error);
        return std::nullopt;
    }
    return parsed.value;
}

bool isBoostType(const std::string& type) {
    return std::find(std::begin(kBoostTypes), std::end(kBoostTypes), type) != std::end(kBoostTypes);
}

}  // namespace

// The order matters. loadRecord comes first because the other loads read record_, loadPlayerData
// precedes loadGameMode because it restores the mode and the last timed group, and
// checkForFirstRun comes last so that its gifts are not overwritten by a load.
GameData::GameData() {
    loadRecord();
    loadPowerUpData();
    loadAchievementData();
    // The reward and cost tables are built-in statics (AchievementDefinition, PowerUpCosts).
    loadPlayerData();
    loadGameMode();
    checkForFirstRun();
}

// ---------------------------------------------------------------- persistence

void GameData::loadRecord() {
    engine::StoreLoadResult stored = engine::services().store().read(RECORD);
    if (stored.failed()) engine::log("local storage load failed: " + stored.error);
    // Anything but an object is ignored, and record_ then keeps its initial value.
    if (stored.data && stored.data->is_object()) record_ = std::move(*stored.data);
    auto player = record_.find("player");
    // Noted now because loadGameMode saves a player object before checkForFirstRun runs. Asking
    // record_ at that point would make every new player look like a returning one.
    storedPlayer_ = player != record_.end() && player->is_object();
    storedPowerUps_ = record_.contains("powerupdata");
}

// Writes the whole record, so a save method must update its part of record_ before calling this.
// When the write fails, memory still holds the new values.
void GameData::flushRecord() {
    engine::StoreResult result = engine::services().store().save(RECORD, record_);
    // A record the store will not write this run is said once, not at every save.
    if (!result.ok && !result.repeated) engine::log("local storage save failed: " + result.error);
}

void GameData::loadPowerUpData() {
    // Cleared first, so an absent or unreadable list leaves no boosts.
    PaidPowerUps.clear();
    std::optional<json> list = textKey(record_, "powerupdata");
    if (!list || !list->is_array()) return;
    for (const json& item : *list) {
        if (!item.is_object()) continue;
        auto type = item.find("type");
        auto count = item.find("count");
        if (type == item.end() || count == item.end() || !type->is_string() || !count->is_number()) continue;
        double c = count->get<double>();
        // The range test keeps the cast below defined. A negative count passes, and usePaidPowerUp
        // treats it as empty.
        if (!std::isfinite(c) || std::fabs(c) > std::numeric_limits<int>::max()) continue;
        PaidPowerUps.push_back({type->get<std::string>(), static_cast<int>(c)});
    }
}

void GameData::savePowerUpData() {
    json list = json::array();
    for (const auto& p : PaidPowerUps) list.push_back({{"type", p.type}, {"count", p.count}});
    record_["powerupdata"] = engine::dumpJson(list);
    flushRecord();
}

void GameData::loadAchievementData() {
    PlayerAchievements.clear();
    std::optional<json> list = textKey(record_, "achievedata");
    if (!list || !list->is_array()) return;
    for (const json& item : *list) {
        // An entry without a text id and type is dropped, and the rest still load.
        if (auto a = AchievementDefinition::fromJson(item)) PlayerAchievements.push_back(std::move(*a));
    }
}

void GameData::saveAchievementData() {
    json list = json::array();
    for (const auto& a : PlayerAchievements) list.push_back(a.toJson());
    record_["achievedata"] = engine::dumpJson(list);
    flushRecord();
}

void GameData::loadPlayerData() {
    if (std::optional<json> saved = textKey(record_, "leveldata"); saved && saved->is_array()) {
        for (const json& item : *saved) {
            std::optional<SavedLevel> s = SavedLevel::fromJson(item);
            if (!s) continue;
            // Matched by name, not index, so progress follows a level that moves to another
            // position. There is no early exit: each level with that name gets the flag.
            for (Level& level : Levels) {
                if (level.LevelName == s->LevelName) level.Completed = s->Completed;
            }
        }
    }

    auto it = record_.find("player");
    if (it == record_.end()) return;
    if (!it->is_object()) {
        engine::log("local storage load failed: player is not an object");
        return;
    }
    const json& p = *it;
    // positiveInt gives nothing for 0, a negative number or text, and the member then keeps its
    // initial value. The same holds for the reads below.
    if (auto v = positiveInt(p, "bank")) Bank = *v;
    if (auto v = positiveInt(p, "lastgroup")) CurrentGroupIndex = *v;
    if (auto v = positiveInt(p, "rank")) PlayerRank = *v;
    if (auto v = positiveInt(p, "grouprank")) GroupRank = *v;
    if (auto v = positiveInt(p, "lastgrouptimed")) LastTimedGroupIndex = *v;
    if (auto v = positiveInt(p, "tutorialsavedgroup")) TutorialSavedGroupIndex = *v;
    // The cap keeps the cast to int64_t in recordGameLaunchDaily, and the two days added there,
    // within range.
    if (auto v = positive(p, "gamelaunchlast", 9.0e15)) GameLaunchLast = *v;
    if (auto v = positive(p, "gamelaunchdailycount", std::numeric_limits<int>::max())) {
        GameLaunchDailyCount = static_cast<unsigned>(*v);
    }
    // The stored flag means "already shown", the opposite of the member, so a missing key leaves
    // the tutorial still to be shown.
    ShowTutorial = !flagSet(p, "tutorialshown");
    ShowTutorialPuzzle = !flagSet(p, "tutorialshownpuzzle");
    TutorialCompleted = flagSet(p, "tutorialcompleted");
    TutorialCompletedPuzzle = flagSet(p, "tutorialcompletedpuzzle");
    ShowAddBoostsReminder = !flagSet(p, "addboostsshow");
    // This can only switch the restraint on; a missing or false flag leaves the runtime's value
    // alone.
    if (flagSet(p, "gamemoderestrained")) Constants::GAMEMODE_RESTRAINED = true;
    LeftHandEnabled = flagSet(p, "lefthand");
    NotificationsRequested = flagSet(p, "notificationsrequested");
    NotificationsEnabled = flagSet(p, "notificationsenabled");
    if (p.contains("gamemode")) {
        auto mode = p.find("gamemode");
        // Any value other than the puzzle mode's name becomes timed, so an unknown string from the
        // store does not reach GameMode.
        GameMode = (mode->is_string() && mode->get<std::string>() == Constants::GAMEMODE_PUZZLE)
                       ? Constants::GAMEMODE_PUZZLE
                       : Constants::GAMEMODE_TIMED;
    }
    // Runs after grouprank has been restored, since the rank name begins with that group's colour
    // word.
    if (p.contains("rank")) getPlayerRankLevel(true);
}

void GameData::loadGameMode() {
    // loadPlayerData has already replaced "default" if a mode was stored, so the player's stored
    // mode wins over AutoStart_PuzzleMode.
    if (GameMode == "default" && AutoStart_PuzzleMode) GameMode = Constants::GAMEMODE_PUZZLE;
    // Turns a remaining "default" into timed mode, and sets the group index anew from the mode,
    // replacing the one loadPlayerData read.
    changeGameMode(GameMode);
}

void GameData::checkForFirstRun() {
    if (flagSet(record_, "firstRun")) return;
    if (storedPlayer_ || storedPowerUps_) {
        // Written by a build that did not mark the first run: keep the player's
        // bank and boosts, just remember the first run is behind them.
        savePlayerData(true);
        return;
    }
    // Given once: savePlayerData(true) stores the firstRun mark that makes this method return
    // early at the next start.
    PaidPowerUps = {{"addtime", 10}, {"collapse", 10}, {"addtiles", 10}};
    Bank = 1000;
    savePlayerData(true);
    savePowerUpData();
    AnalyticsManager::trackEvent(93);
}

json GameData::savedLevels() const {
    json list = json::array();
    for (const Level& level : Levels) {
        SavedLevel s;
        s.LevelIndex = level.LevelIndex;
        s.LevelName = level.LevelName;
        s.Completed = level.Completed;
        list.push_back(s.toJson());
    }
    return list;
}

// Rebuilds the text only when a level's index, name or completion differs from the copy in
// savedLevelsKey_, so a field added to the stored form must join that key too. The returned
// reference is to a member, whose text a later rebuild replaces.
const std::string& GameData::savedLevelsText() {
    bool same = savedLevelsBuilt_ && savedLevelsKey_.size() == Levels.size();
    for (std::size_t i = 0; same && i < Levels.size(); ++i) {
        const SavedLevelKey& k = savedLevelsKey_[i];
        same = k.index == Levels[i].LevelIndex && k.completed == Levels[i].Completed && k.name == Levels[i].LevelName;
    }
    if (!same) {
        savedLevelsText_ = engine::dumpJson(savedLevels());
        savedLevelsKey_.clear();
        for (const Level& level : Levels) savedLevelsKey_.push_back({level.LevelIndex, level.LevelName, level.Completed});
        savedLevelsBuilt_ = true;
    }
    return savedLevelsText_;
}

json GameData::playerObject() const {
    // Keys this build does not know (a newer build's) stay as they were stored.
    auto stored = record_.find("player");
    json player = (stored != record_.end() && stored->is_object()) ? *stored : json::object();
    json known = {
        {"bank", Bank},
        {"lastgroup", CurrentGroupIndex},
        {"rank", PlayerRank},
        {"grouprank", GroupRank},
        {"tutorialshown", !ShowTutorial},
        {"tutorialshownpuzzle", !ShowTutorialPuzzle},
        {"tutorialcompleted", TutorialCompleted},
        {"tutorialcompletedpuzzle", TutorialCompletedPuzzle},
        {"addboostsshow", !ShowAddBoostsReminder},
        {"gamemoderestrained", Constants::GAMEMODE_RESTRAINED.value()},
        {"lefthand", LeftHandEnabled},
        {"notificationsrequested", NotificationsRequested},
        {"notificationsenabled", NotificationsEnabled},
        {"gamelaunchlast", GameLaunchLast},
        {"gamelaunchdailycount", GameLaunchDailyCount},
        {"gamemode", GameMode},
        {"lastgrouptimed", LastTimedGroupIndex},
        // Keeps the way home from a replayed tutorial across a restart.
        {"tutorialsavedgroup", TutorialSavedGroupIndex},
    };
    for (auto& [key, value] : known.items()) player[key] = std::move(value);
    return player;
}

void GameData::savePlayerData(bool firstRun) {
    const std::string& levels = savedLevelsText();
    auto stored = record_.find("leveldata");
    // The text is assigned only when it differs, which spares copying the whole level list at each
    // save.
    if (stored == record_.end() || !stored->is_string() || stored->get_ref<const std::string&>() != levels) {
        record_["leveldata"] = levels;
    }
    record_["player"] = playerObject();
    if (firstRun) record_["firstRun"] = true;
    flushRecord();
}

UserAttributes GameData::getUserAttributes() {
    engine::KeyValueStore& store = engine::services().store();
    engine::StoreLoadResult read = store.read(USER_RECORD);
    if (read.failed()) engine::log("local storage load failed: " + read.error);
    const std::optional<json>& user = read.data;
    int group = 0;
    if (user && user->is_object()) {
        // A whole number written as a real (53.0) is still the group 53.
        auto it = user->find("userGroup");
        if (it != user->end() && it->is_number()) {
            double g = it->get<double>();
            // Only whole numbers from 1 to 99 are taken; 53.5 or 250 leaves group at 0, and a new
            // one is drawn below.
            if (g > 0 && g < 100 && g == std::floor(g)) group = static_cast<int>(g);
        }
    }
    if (group == 0) {
        double r = engine::services().random().next();
        // A draw of 0.537 gives floor(53.7) = 53. The clamp holds the result at 99 should next()
        // give exactly 1.
        group = std::clamp(static_cast<int>(std::floor(r * 100)), 0, 99);
        // Starts from the stored object so that its other keys are kept.
        json rec = (user && user->is_object()) ? *user : json::object();
        rec["userGroup"] = group;
        engine::StoreResult result = store.save(USER_RECORD, rec);
        if (!result.ok && !result.repeated) engine::log("local storage save failed: " + result.error);
    }
    return {group};
}

// ---------------------------------------------------------------- mode and position

bool GameData::isPuzzleMode() const { return GameMode == Constants::GAMEMODE_PUZZLE; }

// An empty mode toggles between the two modes. The position then follows the mode: puzzle goes to
// group 100, timed returns to the last timed group or, without one, to the start that
// resetGroupIndex picks. The level type is derived from that index, so it is set afterwards.
void GameData::changeGameMode(const std::string& mode) {
    if (mode.empty()) {
        GameMode = isPuzzleMode() ? Constants::GAMEMODE_TIMED : Constants::GAMEMODE_PUZZLE;
    } else {
        // loadGameMode passes GameMode itself as mode, so mode must not be read again after this
        // assignment.
        GameMode = mode == Constants::GAMEMODE_PUZZLE ? Constants::GAMEMODE_PUZZLE : Constants::GAMEMODE_TIMED;
    }
    if (isPuzzleMode()) {
        CurrentGroupIndex = 100;
    } else if (LastTimedGroupIndex > 0) {
        CurrentGroupIndex = LastTimedGroupIndex;
    } else {
        resetGroupIndex();
    }
    setLevelType();
    savePlayerData();
}

void GameData::setLevelType() {
    if (isPuzzleMode()) {
        Common::LevelType = Common::LEVELTYPE_CHRISTMAS;
    } else if (CurrentGroupIndex <= 1) {
        Common::LevelType = Common::LEVELTYPE_DEFAULT;
    } else {
        // Group 2 gives level type 1, and group 8 gives 7.
        Common::LevelType = CurrentGroupIndex - 1;
    }
}

void GameData::setGroupIndex(int group) {
    // changeGameMode returns to this index, so a puzzle group must not overwrite it.
    // Common::LevelType keeps its value here until setLevelType runs.
    if (!isPuzzleMode()) LastTimedGroupIndex = group;
    CurrentGroupIndex = group;
    savePlayerData();
}

// Picks the first group of the mode, or the one before it while the tutorial is still due. It
// neither saves nor updates the level type.
void GameData::resetGroupIndex() {
    if (isPuzzleMode()) {
        CurrentGroupIndex = ShowTutorialPuzzle ? 100 : 101;
    } else {
        CurrentGroupIndex = ShowTutorial ? 0 : 1;
    }
}

bool GameData::checkExistingGame() const { return !isPuzzleMode() && CurrentGroupIndex > 1; }

bool GameData::checkShowTutorial() const { return isPuzzleMode() ? ShowTutorialPuzzle : ShowTutorial; }

// ---------------------------------------------------------------- tutorial and options

void GameData::recordTutorialShown() {
    if (isPuzzleMode()) {
        ShowTutorialPuzzle = false;
        CurrentGroupIndex = TutorialSavedGroupIndex > 100 ? TutorialSavedGroupIndex : 101;
    } else {
        ShowTutorial = false;
        CurrentGroupIndex = TutorialSavedGroupIndex > 0 ? TutorialSavedGroupIndex : 1;
    }
    // Marks that no return is pending. loadPlayerData skips -1 because it is not positive.
    TutorialSavedGroupIndex = -1;
    savePlayerData();
}

// Makes the current mode's tutorial due again and notes the present group as the way back. Call it
// before moving to the tutorial group, or the wrong group is noted.
void GameData::resetTutorialShown() {
    if (isPuzzleMode()) {
        ShowTutorialPuzzle = true;
    } else {
        ShowTutorial = true;
    }
    TutorialSavedGroupIndex = CurrentGroupIndex;
    // Saved, so a restart during the replay still knows the way back.
    savePlayerData();
}

void GameData::recordTutorialCompleted() {
    if (isPuzzleMode()) {
        TutorialCompletedPuzzle = true;
    } else {
        TutorialCompleted = true;
    }
    savePlayerData();
}

bool GameData::isTutorialCompleted() const { return isPuzzleMode() ? TutorialCompletedPuzzle : TutorialCompleted; }

void GameData::recordAddBoostsShown() {
    ShowAddBoostsReminder = false;
    savePlayerData();
}

void GameData::recordLeftHandEnabled(bool enabled) {
    LeftHandEnabled = enabled;
    savePlayerData();
}

// ---------------------------------------------------------------- running totals

namespace {
// Adds without overflowing: a bank or rank that reaches the top stays there.
int saturatingAdd(int value, int amount) {
    // Summed in 64 bits, where two ints cannot overflow. 2147483000 + 1000 gives 2147484000 and is
    // held at 2147483647.
    int64_t sum = int64_t{value} + amount;
    return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}
}  // namespace

// Ignores zero and negative amounts; spending goes through redeemCoinPowerUp. The new bank is in
// memory only until savePlayerData runs.
void GameData::updateBank(int amount) {
    if (amount > 0) Bank = saturatingAdd(Bank, amount);
}

// PlayerRankName is not recomputed here; getPlayerRankLevel(true) does that.
void GameData::updateRank(int amount) {
    if (amount > 0) PlayerRank = saturatingAdd(PlayerRank, amount);
}

void GameData::updateScore(int amount) {
    if (amount > 0) TotalScore = saturatingAdd(TotalScore, amount);
}

void GameData::updateMoves(int moves, bool reset) {
    if (reset) {
        TotalMoves = moves;
    } else if (moves != 0) {
        TotalMoves += moves;
    }
}

void GameData::resetTotals() {
    TotalScore = 0;
    TotalMoves = 0;
}

// ---------------------------------------------------------------- ranks and achievements

std::string GameData::getPlayerRankLevel(bool update) {
    if (PlayerRank < 100) return "";
    // Without update, a name computed earlier is returned even if the score or group rank has
    // changed since.
    if (update || PlayerRankName.empty()) {
        const auto& levels = rankLevels();
        // Walks down from the highest level to the first threshold strictly below the score. A
        // score of 7500 does not exceed 7500, so it stops at 5000 and gives "Apprentice", or "Blue
        // Apprentice" with group rank 2.
        for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
            if (it->rank < PlayerRank) {
                std::string colour = getGroupRankName();
                PlayerRankName = colour.empty() ? it->name : colour + " " + it->name;
                AnalyticsManager::trackEvent(94, PlayerRank, colour + "-" + it->name);
                break;
            }
        }
    }
    return PlayerRankName;
}

std::string GameData::getGroupRankName(int rank) const {
    return groupRankColourWord(rank < 0 ? GroupRank : rank);
}

void GameData::updateGroupRank(int grp) {
    if (grp <= 0) return;
    // In timed mode the rank only climbs, so a rank of 100 survives playing group 5. In puzzle
    // mode any different positive group replaces it.
    bool raise = isPuzzleMode() ? GroupRank != grp : GroupRank < grp;
    if (!raise) return;
    GroupRank = grp;
    savePlayerData();
}

// Lists what is due but not yet held, without recording it. With 2500 pips and group 3 and nothing
// held, that is unlock-blue, unlock-orange and rank-1 to rank-3.
std::vector<AchievementDefinition> GameData::findAchievements(int pips, int group) const {
    std::vector<AchievementDefinition> found;
    for (const auto& d : achievementDefinitions()) {
        bool candidate = false;
        if (d.type == "total") {
            candidate = d.pips > 0 && d.pips <= pips && d.group <= group;
        } else if (d.type == "world") {
            // The cap of 8 keeps puzzle groups, which start at 100, from unlocking every world at
            // once.
            candidate = d.group > 0 && d.group <= group && group <= 8;
        }
        if (candidate && !hasAchievement(d.id)) found.push_back(d);
    }
    return found;
}

bool GameData::hasAchievement(const std::string& id) const { return getPlayerAchievement(id) != nullptr; }

// The pointer leads into PlayerAchievements and can go stale as soon as recordAchievement adds an
// entry.
const AchievementDefinition* GameData::getPlayerAchievement(const std::string& id) const {
    for (const auto& a : PlayerAchievements)
        if (a.id == id) return &a;
    return nullptr;
}

bool GameData::canRecordAchievement(const std::string& id) const {
    return findAchievementDefinition(id) != nullptr && !hasAchievement(id);
}

// Pays the reward and, unless skipSave is set, adds the achievement to the held list and stores
// it. With skipSave the bank still grows but nothing is written, so the caller must save the
// player data.
bool GameData::recordAchievement(const std::string& id, bool skipCheck, bool skipSave) {
    const AchievementDefinition* def = findAchievementDefinition(id);
    if (!def) {
        engine::log("Achievement key not found.");
        return false;
    }
    if (!skipCheck && !canRecordAchievement(id)) return false;
    AchievementDefinition earned = *def;
    // The group rank is fixed at this moment; later changes to GroupRank leave held entries as
    // they were.
    earned.grouprank = GroupRank;
    if (!skipSave) PlayerAchievements.push_back(earned);
    bool paid = earned.reward > 0;
    if (paid) {
        updateBank(earned.reward);
        AnalyticsManager::trackEvent(95, earned.reward, earned.id);
    }
    if (!skipSave) {
        saveAchievementData();
        // The credit reaches the store together with the achievement.
        if (paid) savePlayerData();
    }
    return true;
}

std::optional<AchievementDefinition> GameData::recordGameLaunchDaily() {
    const int64_t now = engine::services().clock().localNow().epochMillis;
    const auto last = static_cast<int64_t>(GameLaunchLast);
    // A day later and two days later, seconds and milliseconds dropped.
    const int64_t next = (last + kDayMillis) / kMinuteMillis * kMinuteMillis;
    // With last at 90,000 ms, next is 86,460,000 and beyond is 172,860,000, which are 1,441 and
    // 2,881 whole minutes.
    const int64_t beyond = (last + 2 * kDayMillis) / kMinuteMillis * kMinuteMillis;

    std::optional<AchievementDefinition> earned;
    // A launch up to next matches neither branch and leaves GameLaunchLast alone, so several
    // launches in one day do not push the window forward.
    if (now > next && now < beyond) {
        ++GameLaunchDailyCount;
        const unsigned c = GameLaunchDailyCount;
        std::string id;
        if (c == 2 || c == 3 || c == 5 || c == 10 || c == 20 || c == 30) {
            id = "daily-" + std::to_string(c);
        } else if (c > 30 && c % 30 == 0) {
            // Past 30, each further 30 days pay the daily-30 reward again: at 60 and 90, but not
            // at 45.
            id = "daily-30";
        }
        // Paid every time the streak reaches its length, never held.
        if (!id.empty() && recordAchievement(id, true, true)) earned = *findAchievementDefinition(id);
        GameLaunchLast = static_cast<double>(now);
    } else if (now >= beyond) {
        GameLaunchDailyCount = 1;
        GameLaunchLast = static_cast<double>(now);
    }
    // Also stores the reward, which recordAchievement left only in memory because skipSave was
    // set.
    savePlayerData();
    return earned;
}

// ---------------------------------------------------------------- boosts

PaidPowerUp* GameData::firstPowerUp(const std::string& type) {
    // The first entry of a type stands for it, so a duplicate further on is not counted or used.
    // The pointer can go stale when PaidPowerUps grows.
    for (auto& p : PaidPowerUps)
        if (p.type == type) return &p;
    return nullptr;
}

const PaidPowerUp* GameData::firstPowerUp(const std::string& type) const {
    for (const auto& p : PaidPowerUps)
        if (p.type == type) return &p;
    return nullptr;
}

int GameData::getPaidPowerUpCount(const std::string& type) const {
    const PaidPowerUp* p = firstPowerUp(type);
    return p ? p->count : 0;
}

bool GameData::usePaidPowerUp(const std::string& type) {
    PaidPowerUp* p = firstPowerUp(type);
    if (!p || p->count <= 0) return false;
    --p->count;
    savePowerUpData();
    return true;
}

bool GameData::checkForEmptyPaidPowerUp() const {
    // A boost type without an entry counts as 0 and so reads as empty too.
    for (const char* type : kBoostTypes)
        if (getPaidPowerUpCount(type) <= 0) return true;
    return false;
}

int GameData::getCoinPowerUpCost(const std::string& type, int count, bool useAddBoosts) const {
    if (useAddBoosts) return addBoostsCost(type, count);
    // Puzzle mode has a fixed column. In timed mode groups 0 and 1 share column 0, and group 5
    // uses column 4.
    int column = isPuzzleMode() ? 3 : std::max(CurrentGroupIndex - 1, 0);
    return coinPowerUpCost(type, count, column);
}

bool GameData::redeemCoinPowerUp(const std::string& type, int count, bool useAddBoosts) {
    int cost = getCoinPowerUpCost(type, count, useAddBoosts);
    // NOT_FOR_SALE is a marker, not a price: even a full bank cannot buy it.
    if (cost < 0 || cost == NOT_FOR_SALE || Bank < cost) return false;
    Bank -= cost;
    if (PaidPowerUp* p = firstPowerUp(type)) {
        // A negative stored count is replaced, not added to, so the full purchase arrives: -2 and
        // a purchase of 5 give 5, not 3.
        p->count = p->count > 0 ? saturatingAdd(p->count, count) : count;
    } else {
        PaidPowerUps.push_back({type, count});
    }
    savePowerUpData();
    savePlayerData();
    return true;
}

void GameData::SetPowerUpOverrides(int addtiles, int addtime, int collapse) {
    OverridePowerUps = {{"addtiles", addtiles}, {"addtime", addtime}, {"collapse", collapse}};
}

int GameData::getOverridePowerUpCount(const std::string& type) const {
    auto it = OverridePowerUps.find(type);
    return it == OverridePowerUps.end() ? 0 : it->second;
}

void GameData::useOverridePowerUp(const std::string& type) {
    // operator[] below would add an entry for any name, so unknown types are turned away first. A
    // known type missing from the map starts at 0 and stays there.
    if (!isBoostType(type)) return;
    int& count = OverridePowerUps[type];
    count = std::max(count - 1, 0);
}

void GameData::recordInAppReward(const std::string& productid, int reward, const std::function<void()>& callback) {
    // Other products and rewards of 0 or less leave the bank unchanged, but both saves and the
    // callback still run.
    if (productid == REWARD_PIPS && reward > 0) updateBank(reward);
    savePowerUpData();
    savePlayerData();
    // Called last, so it sees the updated bank after the saves have been attempted.
    if (callback) callback();
}

}  // namespace quiblo
