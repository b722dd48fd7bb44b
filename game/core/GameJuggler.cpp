// The game's one animation clock: tile rotations, bad-touch flashes, fly-ins, the countdown tick.
#include "game/core/GameJuggler.h"

namespace quiblo {

namespace {

engine::Juggler* current = nullptr;

engine::Juggler& own() {
    static engine::Juggler juggler;
    return juggler;
}

}  // namespace

engine::Juggler& GameJuggler::get() { return current != nullptr ? *current : own(); }

void GameJuggler::use(engine::Juggler* juggler) { current = juggler; }

}  // namespace quiblo
