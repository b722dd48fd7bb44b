// The player data store. Only the level list (LevelList.cpp) exists so far.
#include "game/data/GameData.h"
