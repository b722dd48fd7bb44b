// The pool of idle tiles: made once, handed out first-in first-out, never freed.
#include "game/objects/TilePool.h"

#include "game/GameRuntime.h"

namespace quiblo {

// Recycles tiles through a queue held by the current GameRuntime: getTile takes from the front,
// dispose resets a tile and appends it, and grow adds new ones when the queue runs short.
TilePool::State& TilePool::state() { return GameRuntime::current().tilePool; }

void TilePool::init(std::size_t initialSize, std::size_t growthValue) {
    State& p = state();
    p.growthValue = growthValue;
    // Only the shortfall is made: with 10 idle and an initialSize of 25, grow adds 15.
    if (p.idle.size() < initialSize) grow(initialSize - p.idle.size());
}

void TilePool::grow(std::size_t n) {
    State& p = state();
    for (std::size_t i = 0; i < n; ++i) p.idle.push_back(std::make_unique<TileObject>());
    p.created += n;
}

std::unique_ptr<TileObject> TilePool::getTile() {
    State& p = state();
    // A growth step of 0 still makes one tile, so front() never runs on an empty deque.
    if (p.idle.empty()) grow(p.growthValue > 0 ? p.growthValue : 1);
    std::unique_ptr<TileObject> tile = std::move(p.idle.front());
    p.idle.pop_front();
    return tile;
}

void TilePool::dispose(std::unique_ptr<TileObject> tile) {
    if (!tile) return;
    tile->destroy();
    state().idle.push_back(std::move(tile));
}

std::size_t TilePool::count() { return state().idle.size(); }

std::size_t TilePool::created() { return state().created; }

}  // namespace quiblo
