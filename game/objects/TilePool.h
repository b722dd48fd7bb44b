// The pool of idle tiles: made once, handed out first-in first-out, never freed.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "game/objects/TileObject.h"

namespace quiblo {

// Static façade over one hidden pool. Layers take tiles with getTile() and
// give every tile back with dispose(); ownership travels with the unique_ptr,
// so a tile is always owned by exactly one of the pool or a layer.
class TilePool {
public:
    // Remembers both sizes and creates tiles until maxPoolSize are idle.
    static void init(std::size_t maxPoolSize, std::size_t growthValue);
    // The tile that has waited longest, pristine; grows by growthValue when dry.
    static std::unique_ptr<TileObject> getTile();
    static void dispose(std::unique_ptr<TileObject> tile);
    // Idle tiles.
    static std::size_t count();
    // Every tile ever made (idle or in play): the pool never frees one.
    static std::size_t created();
    // Frees the idle tiles and forgets the sizes; for tests and shutdown only.
    static void shutdown();

private:
    static void grow(std::size_t n);
};

}  // namespace quiblo
