// App-wide shared state and the colour tables of the level types.
#include "game/Common.h"

#include "game/GameRuntime.h"
#include "game/data/GameData.h"

namespace quiblo {

// Reaches the current runtime's shared state and maps level types to colours. Common's static
// fields go through state(), so they follow whichever runtime is current. init has to run before
// Data is used. LevelType starts at LEVELTYPE_WARNING, which has no case in the colour tables and
// so gives blue.
Common::State& Common::state() { return GameRuntime::current().common; }

bool Common::init(const std::string& levelFile) {
    // Made before the table is read, so Data exists even when init fails. A second call discards
    // the earlier GameData.
    Data = std::make_unique<GameData>();
    if (!Data->loadLevelTable(levelFile)) {
        return false;
    }
    // The alert tutorial until the game knows the player's experiments and rebuilds the list.
    Data->loadLevelData(false);
    return true;
}

std::string Common::getLevelTypeColor() { return getLevelTypeColor(LevelType); }

uint32_t Common::getLevelTypeColorCode() { return getLevelTypeColorCode(LevelType); }

// Keep the cases in step with getLevelTypeColorCode: buttons take the name and titles the code, so
// type 1 pairs "orange" with 0xD37C28.
std::string Common::getLevelTypeColor(int levelType) {
    switch (levelType) {
        case LEVELTYPE_DEFAULT: return "blue";
        case LEVELTYPE_BLUE: return "orange";
        case LEVELTYPE_ORANGE: return "aqua";
        case LEVELTYPE_ALGAE: return "pink";
        case LEVELTYPE_PINK: return "purple";
        case LEVELTYPE_PURPLE: return "green";
        case LEVELTYPE_GREEN: return "red";
        case LEVELTYPE_RED: return "gray";
        case LEVELTYPE_CHRISTMAS: return "christmas";
        default: return "blue";
    }
}

uint32_t Common::getLevelTypeColorCode(int levelType) {
    switch (levelType) {
        case LEVELTYPE_DEFAULT: return 0x326FB7;
        case LEVELTYPE_BLUE: return 0xD37C28;
        case LEVELTYPE_ORANGE: return 0x06918C;
        case LEVELTYPE_ALGAE: return 0xD45B8C;
        case LEVELTYPE_PINK: return 0x73489D;
        case LEVELTYPE_PURPLE: return 0x0A9347;
        case LEVELTYPE_GREEN: return 0xA11E21;
        case LEVELTYPE_RED: return 0x85858E;
        case LEVELTYPE_CHRISTMAS: return 0x9E3333;
        default: return 0x326FB7;
    }
}

}  // namespace quiblo
