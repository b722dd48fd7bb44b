// The game's one animation clock: tile rotations, bad-touch flashes, fly-ins, the countdown tick.
#pragma once

#include "engine/anim/Juggler.h"

namespace quiblo {

// Board, tiles and timer schedule on this juggler. It is a game-owned
// juggler until the app points it at its frame loop's juggler (use()), so
// that tests and tools can drive it with advanceTime alone.
class GameJuggler {
public:
    GameJuggler() = delete;

    static engine::Juggler& get();
    // Schedules on `juggler` from now on; nullptr goes back to the game's own.
    static void use(engine::Juggler* juggler);
};

}  // namespace quiblo
