// App-wide shared state: the one GameData, the flow flags, the current level type and its colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quiblo {

class GameData;

// Static app-wide state. Everything runs on the frame thread; nothing is locked.
class Common {
public:
    Common() = delete;

    static constexpr int LEVELTYPE_WARNING = -1;
    static constexpr int LEVELTYPE_DEFAULT = 0;
    static constexpr int LEVELTYPE_BLUE = 1;
    static constexpr int LEVELTYPE_ORANGE = 2;
    static constexpr int LEVELTYPE_ALGAE = 3;
    static constexpr int LEVELTYPE_PINK = 4;
    static constexpr int LEVELTYPE_PURPLE = 5;
    static constexpr int LEVELTYPE_GREEN = 6;
    static constexpr int LEVELTYPE_RED = 7;
    static constexpr int LEVELTYPE_CHRISTMAS = 100;

    // The one player data store (with the level list); made by init.
    static std::unique_ptr<GameData> Data;

    static inline bool isPaused = false;
    static inline bool isMenuActive = false;
    static inline bool isAlertActive = false;
    static inline const bool PlayMode_Timed = true;
    static inline int LevelType = LEVELTYPE_WARNING;

    // Creates Data and reads the level table from levelFile. Returns false (and
    // logs a line naming the file) when the table cannot be read; Data then
    // exists with an empty level list, so nothing downstream crashes.
    static bool init(const std::string& levelFile);
    // Drops Data and puts the flags back to their start values (tests, shutdown).
    static void shutdown();

    // Button-texture colour name and header colour for the current LevelType.
    // The interface wears the colour of the next type (0 -> "blue", 7 -> "gray").
    static std::string getLevelTypeColor();
    static uint32_t getLevelTypeColorCode();
    static std::string getLevelTypeColor(int levelType);
    static uint32_t getLevelTypeColorCode(int levelType);
};

}  // namespace quiblo
