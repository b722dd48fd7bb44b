// The one player data store of the game, reached everywhere as Common::Data.
#pragma once

#include "game/data/LevelList.h"

namespace quiblo {

// GameData owns the level list (inherited from LevelList, in its own files) and,
// as the store grows, the player's persistent state.
class GameData : public LevelList {
public:
    GameData() = default;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;
    virtual ~GameData() = default;
};

}  // namespace quiblo
