// App-wide shared state: the one GameData, the flow flags, the current level type and its colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/RuntimeField.h"

namespace quiblo {

class GameData;

// Static app-wide state. The values live in the current GameRuntime's
// Common::State and are reached through the static names below. Everything
// runs on the frame thread; nothing is locked.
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

    // The runtime's app-wide state, at its start values. The runtime owns the GameData.
    struct State {
        std::unique_ptr<GameData> Data;
        bool isPaused = false;
        bool isMenuActive = false;
        bool isAlertActive = false;
        int LevelType = LEVELTYPE_WARNING;
    };
    // The current runtime's State.
    static State& state();

private:
    template <auto Member>
    using Field = RuntimeField<&Common::state, Member>;

public:
    // The one player data store (with the level list); made by init.
    static inline Field<&State::Data> Data{};

    static inline Field<&State::isPaused> isPaused{};
    static inline Field<&State::isMenuActive> isMenuActive{};
    static inline Field<&State::isAlertActive> isAlertActive{};
    static inline Field<&State::LevelType> LevelType{};

    // Creates Data and reads the level table from levelFile. Returns false (and
    // logs a line naming the file) when the table cannot be read; Data then
    // exists with an empty level list, so nothing downstream crashes.
    static bool init(const std::string& levelFile);

    // Button-texture colour name and header colour for the current LevelType.
    // The interface wears the colour of the next type (0 -> "blue", 7 -> "gray").
    static std::string getLevelTypeColor();
    static uint32_t getLevelTypeColorCode();
    static std::string getLevelTypeColor(int levelType);
    static uint32_t getLevelTypeColorCode(int levelType);
};

}  // namespace quiblo
