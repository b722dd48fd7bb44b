// The game's one animation clock: tile rotations, bad-touch flashes, fly-ins, the countdown tick.
#include "game/core/GameJuggler.h"

#include "game/GameRuntime.h"

namespace quiblo {

engine::Juggler& GameJuggler::get() { return GameRuntime::current().juggler; }

}  // namespace quiblo
