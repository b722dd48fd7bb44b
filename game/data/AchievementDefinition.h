// Achievement definitions, rank levels and group-rank colour words: the fixed
// reward tables the player data is measured against.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace quiblo {

// One achievement. Held achievements are copies of their definition with
// `grouprank` filled in at the moment they were earned.
struct AchievementDefinition {
    std::string id;
    std::string type;  // "world", "total", "winner" or "daily"
    int pips = -1;     // "total": the rank score needed
    int group = -1;    // "world": the group whose reaching unlocks it
    int tiles = -1;
    std::string name;  // trophy caption (absent for daily ones)
    std::string title; // announcement text
    std::string icon;  // trophy texture (absent for daily ones)
    int reward = 0;
    std::string rewardText;
    int menuX = -1;
    int menuY = -1;
    int daily = -1;     // daily ones: the streak length that earns it
    int grouprank = -1; // set when recorded

    bool isDaily() const { return type == "daily"; }

    // The stored form: every field under its own name; the daily ones carry
    // no name, icon or trophy position.
    nlohmann::json toJson() const;
    // Lenient read of a stored entry: needs a text `id` and `type`; any other
    // field that is missing or of the wrong type keeps its default.
    static std::optional<AchievementDefinition> fromJson(const nlohmann::json& value);
};

// The thirty-five definitions, in table order.
const std::vector<AchievementDefinition>& achievementDefinitions();
// The definition with that id, or nullptr.
const AchievementDefinition* findAchievementDefinition(const std::string& id);

struct RankLevel {
    int rank;  // threshold that must be strictly exceeded
    std::string name;
};

// The twenty rank levels in ascending order of threshold.
const std::vector<RankLevel>& rankLevels();

// The colour word of a group rank ("Blue" for 2 ... "Santa" for 100), or "".
std::string groupRankColourWord(int groupRank);

}  // namespace quiblo
