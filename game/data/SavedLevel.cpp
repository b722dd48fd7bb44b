// Stored form of a level entry.
#include "game/data/SavedLevel.h"

namespace quiblo {
namespace {

// Converts a level entry to JSON and back, tolerating damaged score fields but not missing key
// ones. Each score passes through one helper that turns whatever is not a number from 0 to
// 4294967295 into NO_SCORE, so -1 and "12" both read as no score, and 12.7 is cut to 12.
uint32_t unsignedField(const nlohmann::json& v, const char* key) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_number()) return SavedLevel::NO_SCORE;
    double d = it->get<double>();
    return (d >= 0 && d <= 4294967295.0) ? static_cast<uint32_t>(d) : SavedLevel::NO_SCORE;
}

}  // namespace

nlohmann::json SavedLevel::toJson() const {
    return {{"LevelIndex", LevelIndex},         {"LevelName", LevelName},
            {"HighScore", HighScore},           {"HighScoreMatches", HighScoreMatches},
            {"HighScoreCombos", HighScoreCombos}, {"Completed", Completed}};
}

std::optional<SavedLevel> SavedLevel::fromJson(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    auto name = value.find("LevelName");
    auto completed = value.find("Completed");
    // HighScore only has to be present; its value may be unusable and then becomes NO_SCORE.
    if (name == value.end() || !name->is_string() || !value.contains("HighScore") || completed == value.end()) {
        return std::nullopt;
    }
    SavedLevel s;
    s.LevelName = name->get<std::string>();
    auto index = value.find("LevelIndex");
    // A missing or non-integer index leaves the initial 0 and does not reject the entry.
    if (index != value.end() && index->is_number_integer()) s.LevelIndex = index->get<int>();
    s.HighScore = unsignedField(value, "HighScore");
    s.HighScoreMatches = unsignedField(value, "HighScoreMatches");
    s.HighScoreCombos = unsignedField(value, "HighScoreCombos");
    // The string "true" is accepted besides the boolean. Other values count as not completed.
    s.Completed = (completed->is_boolean() && completed->get<bool>()) ||
                  (completed->is_string() && completed->get<std::string>() == "true");
    return s;
}

}  // namespace quiblo
