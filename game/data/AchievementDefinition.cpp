// The reward tables: achievements, rank levels, group-rank colour words.
#include "game/data/AchievementDefinition.h"

#include <cctype>
#include <unordered_map>

namespace quiblo {
namespace {

using json = nlohmann::json;

// Builds the fixed tables of achievements and rank levels and converts single achievements to and
// from JSON. Small builders fill one definition each, and buildDefinitions joins their results
// with one entry per rank level. The public lookups keep the tables in function-local statics made
// on first use: the id index draws on the definitions, which draw on the rank levels. The tables
// do not change afterwards, so references and pointers into them stay valid for the rest of the
// run.
AchievementDefinition world(std::string colour, int group, int reward, std::string rewardText, int x, int y) {
    std::string lower = colour;
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF, and a plain char can be negative.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    AchievementDefinition d;
    d.id = "unlock-" + lower;
    d.type = "world";
    d.group = group;
    d.name = "World: " + colour;
    d.title = "Unlock World: " + colour;
    d.icon = "world-" + lower;
    d.reward = reward;
    d.rewardText = std::move(rewardText);
    d.menuX = x;
    d.menuY = y;
    return d;
}

// Sets no threshold: pips, group and daily stay -1, and GameData::findAchievements passes over
// this type, so these are recorded by id.
AchievementDefinition winner(std::string id, std::string name, std::string title, std::string icon, int reward,
                             std::string rewardText, int x, int y) {
    AchievementDefinition d;
    d.id = std::move(id);
    d.type = "winner";
    d.name = std::move(name);
    d.title = std::move(title);
    d.icon = std::move(icon);
    d.reward = reward;
    d.rewardText = std::move(rewardText);
    d.menuX = x;
    d.menuY = y;
    return d;
}

// The number in the id is the streak length. GameData::recordGameLaunchDaily builds the same id
// from its counter, so the two spellings must match.
AchievementDefinition daily(int days, std::string title, int reward, std::string rewardText) {
    AchievementDefinition d;
    d.id = "daily-" + std::to_string(days);
    d.type = "daily";
    d.title = std::move(title);
    d.reward = reward;
    d.rewardText = std::move(rewardText);
    d.daily = days;
    return d;
}

std::vector<AchievementDefinition> buildDefinitions() {
    std::vector<AchievementDefinition> all = {
        world("Blue", 2, 750, "+750 PIPS", 0, 0),
        world("Orange", 3, 1500, "+1500 PIPS", 0, 1),
        world("Aqua", 4, 3000, "+3000 PIPS", 0, 2),
        world("Pink", 5, 6000, "+6000 PIPS", 0, 3),
        world("Purple", 6, 6000, "+6000 PIPS", 1, 0),
        world("Green", 7, 8000, "+8000 PIPS", 1, 1),
        world("Red", 8, 10000, "+10k PIPS", 1, 2),
        winner("winner", "Golden Tile", "GOLDEN TILE", "winner", 25000, "+25k PIPS", 1, 3),
    };
    struct RankReward {
        int reward;
        const char* text;
    };
    // Row i belongs to row i of rankLevels(), so both tables must keep the same length and order.
    // The amount and its text are separate values and have to be changed together.
    static const RankReward rankRewards[20] = {
        {500, "+500 PIPS"},    {750, "+750 PIPS"},    {1000, "+1000 PIPS"},  {1500, "+1500 PIPS"},
        {2000, "+2000 PIPS"},  {2500, "+2500 PIPS"},  {3000, "+3000 PIPS"},  {3500, "+3500 PIPS"},
        {4000, "+4000 PIPS"},  {4500, "+4500 PIPS"},  {5000, "+5000 PIPS"},  {5000, "+5000 PIPS"},
        {5000, "+5000 PIPS"},  {10000, "+10k PIPS"},  {10000, "+10k PIPS"},  {25000, "+25k PIPS"},
        {25000, "+25k PIPS"},  {50000, "+50k PIPS"},  {100000, "+100k PIPS"}, {250000, "+250k PIPS"},
    };
    const auto& ranks = rankLevels();
    for (int i = 0; i < 20; ++i) {
        AchievementDefinition d;
        d.id = "rank-" + std::to_string(i + 1);
        d.type = "total";
        d.pips = ranks[static_cast<size_t>(i)].rank;
        d.name = ranks[static_cast<size_t>(i)].name;
        d.title = "Rank: " + d.name;
        d.icon = d.id;
        d.reward = rankRewards[i].reward;
        d.rewardText = rankRewards[i].text;
        // Four ranks fill a column, starting at column 2 because the worlds and the Golden Tile
        // take columns 0 and 1. For i = 13, rank-14 lands at column 2 + 3 = 5, row 1.
        d.menuX = 2 + i / 4;
        d.menuY = i % 4;
        all.push_back(std::move(d));
    }
    all.push_back(winner("puzzle-christmas", "Santa's Hat", "SANTAS HAT", "santa-hat", 10000, "+10k PIPS", 7, 0));
    // A streak length added here must also be listed in GameData::recordGameLaunchDaily, which
    // tests for these six numbers.
    all.push_back(daily(2, "2 DAYS IN A ROW! Nice job!", 1000, "+1000 BONUS PIPS"));
    all.push_back(daily(3, "WOOT! 3 DAYS IN A ROW!", 2500, "+2500 BONUS PIPS"));
    all.push_back(daily(5, "OMG! 5 DAYS IN A ROW!", 5000, "+5000 BONUS PIPS"));
    all.push_back(daily(10, "WHAT?! 10 DAYS IN A ROW!", 10000, "+10k BONUS PIPS"));
    all.push_back(daily(20, "MANIAC!! 20 DAYS IN A ROW!", 50000, "+50k BONUS PIPS!"));
    all.push_back(daily(30, "AMAZEBALLS!! 30 DAYS IN A ROW!", 100000, "+100k BONUS PIPS!!"));
    return all;
}

// Drops the fraction toward zero, so 12.9 gives 12. A missing key or a value that is not a number
// gives the fallback.
int intField(const json& v, const char* key, int fallback) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_number()) return fallback;
    double d = it->get<double>();
    // Checked before the cast, since converting an out-of-range double to int is undefined. The
    // negated form also rejects NaN, for which both comparisons are false.
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) return fallback;
    return static_cast<int>(d);
}

std::string textField(const json& v, const char* key) {
    auto it = v.find(key);
    return (it != v.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

}  // namespace

json AchievementDefinition::toJson() const {
    json j = {{"id", id},       {"type", type},           {"pips", pips},   {"group", group},
              {"tiles", tiles}, {"title", title},         {"reward", reward}, {"rewardText", rewardText},
              {"grouprank", grouprank}};
    // fromJson turns the keys left out on either side back into their defaults, an empty string or
    // -1, so nothing is lost in the round trip.
    if (isDaily()) {
        j["daily"] = daily;
    } else {
        j["name"] = name;
        j["icon"] = icon;
        j["menuX"] = menuX;
        j["menuY"] = menuY;
    }
    return j;
}

std::optional<AchievementDefinition> AchievementDefinition::fromJson(const json& value) {
    if (!value.is_object()) return std::nullopt;
    auto id = value.find("id");
    auto type = value.find("type");
    // The id is not checked against the table, so a stored entry whose definition no longer exists
    // still loads.
    if (id == value.end() || type == value.end() || !id->is_string() || !type->is_string()) return std::nullopt;
    AchievementDefinition d;
    d.id = id->get<std::string>();
    d.type = type->get<std::string>();
    d.pips = intField(value, "pips", -1);
    d.group = intField(value, "group", -1);
    d.tiles = intField(value, "tiles", -1);
    d.name = textField(value, "name");
    d.title = textField(value, "title");
    d.icon = textField(value, "icon");
    d.reward = intField(value, "reward", 0);
    d.rewardText = textField(value, "rewardText");
    d.menuX = intField(value, "menuX", -1);
    d.menuY = intField(value, "menuY", -1);
    d.daily = intField(value, "daily", -1);
    d.grouprank = intField(value, "grouprank", -1);
    return d;
}

// Must stay ascending: GameData::getPlayerRankLevel walks it from the end and stops at the first
// threshold below the score. buildDefinitions reads twenty entries by index, so a shorter list
// would be read past its end.
const std::vector<RankLevel>& rankLevels() {
    static const std::vector<RankLevel> levels = {
        {100, "Newb"},          {1000, "Beginner"},        {2000, "Rookie"},        {3000, "Dabbler"},
        {5000, "Apprentice"},   {7500, "Specialist"},      {10000, "Expert"},       {15000, "Wunderkind"},
        {20000, "Savant"},      {25000, "Virtuoso"},       {35000, "Genius"},       {50000, "Ninja"},
        {75000, "Master"},      {125000, "Grand Master"},  {250000, "Arch Master"}, {500000, "Supreme Master"},
        {1000000, "Ultimate Master"}, {2000000, "Elder"},  {5000000, "Guru"},       {10000000, "Doyen"},
    };
    return levels;
}

const std::vector<AchievementDefinition>& achievementDefinitions() {
    static const std::vector<AchievementDefinition> all = buildDefinitions();
    return all;
}

const AchievementDefinition* findAchievementDefinition(const std::string& id) {
    // The map holds pointers into the static vector, which is not resized once built. If an id
    // occurred twice, emplace would keep the first entry.
    static const std::unordered_map<std::string, const AchievementDefinition*> byId = [] {
        std::unordered_map<std::string, const AchievementDefinition*> m;
        for (const auto& d : achievementDefinitions()) m.emplace(d.id, &d);
        return m;
    }();
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

// Groups 2 to 8 carry the same words as the world achievements above. An empty result, as for
// group 0 or 1, makes getPlayerRankLevel leave the colour off the rank name.
std::string groupRankColourWord(int groupRank) {
    switch (groupRank) {
        case 2: return "Blue";
        case 3: return "Orange";
        case 4: return "Aqua";
        case 5: return "Pink";
        case 6: return "Purple";
        case 7: return "Green";
        case 8: return "Red";
        case 100: return "Santa";
        default: return "";
    }
}

}  // namespace quiblo
