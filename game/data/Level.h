// One entry of the level list: a level record placed in play order.
#pragma once

#include <memory>
#include <string>

#include "game/data/LevelRecord.h"

namespace quiblo {

class Level {
public:
    int LevelIndex = 0;       // position in the level list
    std::string LevelName;    // group + "-" + level, e.g. "101-24"
    int GroupIndex = 0;
    int GroupLevelIndex = 0;
    std::shared_ptr<const LevelRecord> LevelData;  // the record itself, shared
    std::string Music;
    bool Completed = false;   // saved with the level's name; play never sets it
};

}  // namespace quiblo
