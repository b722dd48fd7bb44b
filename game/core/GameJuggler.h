// The game's one animation clock: tile rotations, bad-touch flashes, fly-ins, the countdown tick.
#pragma once

#include "engine/anim/Juggler.h"

namespace quiblo {

// Board, tiles and timer schedule on the current GameRuntime's juggler. The
// app advances it every frame when it is given as AppOptions::juggler; tests
// and tools drive it with advanceTime alone. Since the runtime outlives the
// app, whatever dies after the app still finds a live juggler.
class GameJuggler {
public:
    GameJuggler() = delete;

    static engine::Juggler& get();
};

}  // namespace quiblo
