// The small record kept in the store for each entry of the level list.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace quiblo {

struct SavedLevel {
    // Written for every high score: no score is kept.
    static constexpr uint32_t NO_SCORE = 4294967295u;

    int LevelIndex = 0;
    std::string LevelName;
    uint32_t HighScore = NO_SCORE;
    uint32_t HighScoreMatches = NO_SCORE;
    uint32_t HighScoreCombos = NO_SCORE;
    bool Completed = false;

    nlohmann::json toJson() const;
    // An entry is usable when it has LevelName, HighScore and Completed.
    static std::optional<SavedLevel> fromJson(const nlohmann::json& value);
};

}  // namespace quiblo
