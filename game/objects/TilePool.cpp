// The pool of idle tiles: made once, handed out first-in first-out, never freed.
#include "game/objects/TilePool.h"

namespace quiblo {

namespace {

struct Pool {
    std::deque<std::unique_ptr<TileObject>> idle;
    std::size_t growthValue = 25;
    std::size_t created = 0;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

}  // namespace

void TilePool::init(std::size_t maxPoolSize, std::size_t growthValue) {
    Pool& p = pool();
    p.growthValue = growthValue;
    if (p.idle.size() < maxPoolSize) grow(maxPoolSize - p.idle.size());
}

void TilePool::grow(std::size_t n) {
    Pool& p = pool();
    for (std::size_t i = 0; i < n; ++i) p.idle.push_back(std::make_unique<TileObject>());
    p.created += n;
}

std::unique_ptr<TileObject> TilePool::getTile() {
    Pool& p = pool();
    if (p.idle.empty()) grow(p.growthValue > 0 ? p.growthValue : 1);
    std::unique_ptr<TileObject> tile = std::move(p.idle.front());
    p.idle.pop_front();
    return tile;
}

void TilePool::dispose(std::unique_ptr<TileObject> tile) {
    if (!tile) return;
    tile->destroy();
    pool().idle.push_back(std::move(tile));
}

std::size_t TilePool::count() { return pool().idle.size(); }

std::size_t TilePool::created() { return pool().created; }

void TilePool::shutdown() {
    Pool& p = pool();
    p.idle.clear();
    p.created = 0;
    p.growthValue = 25;
}

}  // namespace quiblo
