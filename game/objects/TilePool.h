// The pool of idle tiles: made once, handed out first-in first-out, never freed.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "game/objects/TileObject.h"

namespace quiblo {

// Static façade over the current GameRuntime's pool. Layers take tiles with
// getTile() and give every tile back with dispose(); ownership travels with
// the unique_ptr, so a tile is always owned by exactly one of the pool or a
// layer. The runtime frees the idle tiles when it ends.
class TilePool {
public:
    TilePool() = delete;

    // The runtime's idle tiles and sizes.
    struct State {
        std::deque<std::unique_ptr<TileObject>> idle;
        std::size_t growthValue = 25;
        std::size_t created = 0;
    };
    // The current runtime's State.
    static State& state();

    // Remembers the growth step and creates tiles until initialSize are idle.
    static void init(std::size_t initialSize, std::size_t growthValue);
    // The tile that has waited longest, pristine; grows by growthValue when dry.
    static std::unique_ptr<TileObject> getTile();
    static void dispose(std::unique_ptr<TileObject> tile);
    // Idle tiles.
    static std::size_t count();
    // Every tile ever made (idle or in play): the pool never frees one.
    static std::size_t created();

private:
    static void grow(std::size_t n);
};

}  // namespace quiblo
