// One layer of the board: turns the cells LayerCells decides into pooled tiles and keeps them.
#include "game/objects/LayerObject.h"

#include <algorithm>

#include "engine/services/Services.h"
#include "game/objects/LayerCells.h"
#include "game/objects/TilePool.h"

namespace quiblo {

// Keeps one layer's pooled tiles, built from the cells that LayerCells computes. The record is
// copied, so a reset or a later addition can derive its parameters again. Tiles come in from the
// pool, are initialized with this layer as their owner, and leave by being moved back to the pool.
// Building and adding both draw from the shared random service, so the order of these calls
// affects the values.
LayerObject::LayerObject(const LevelRecord& record, int depth) : record_(record), depth_(depth) {
    const LayerParams params = LayerCells::paramsOf(record_);
    size_ = params.size;
    maxTile_ = params.maxTile;
    minTile_ = params.minTile;
    resetTiles();
}

LayerObject::~LayerObject() { disposeTiles(); }

void LayerObject::resetTiles() {
    disposeTiles();
    const std::vector<LayerCell> cells = LayerCells::generate(record_, depth_, engine::services().random());
    tiles_.reserve(cells.size());
    for (const LayerCell& cell : cells) {
        std::unique_ptr<TileObject> tile = TilePool::getTile();
        tile->init(cell.x, cell.y, cell.value, this, cell.animate, cell.isBrick);
        // This only enables rotation; the timer starts when the tile becomes available.
        if (cell.rotating) tile->setRotating(true);
        tiles_.push_back(std::move(tile));
    }
}

// Bricks count as well: 9 tiles ask for 16 more.
void LayerObject::addMoreTiles() { addTiles(LayerCells::addMoreTilesCount(tileCount())); }

void LayerObject::refillTiles(int count) {
    if (count > 0) addTiles(count);
}

void LayerObject::addTiles(int n) {
    std::vector<LevelCell> current;
    current.reserve(tiles_.size());
    // A tile marked for removal but not yet disposed of still blocks its cell here.
    for (const auto& tile : tiles_) current.push_back({tile->ord().x, tile->ord().y});
    LayerParams params = LayerCells::paramsOf(record_);
    const std::vector<LayerCell> cells = LayerCells::addTiles(params, current, n, engine::services().random());
    for (const LayerCell& cell : cells) {
        std::unique_ptr<TileObject> tile = TilePool::getTile();
        tile->init(cell.x, cell.y, cell.value, this, true, cell.isBrick);
        if (cell.rotating) tile->setRotating(true);
        tiles_.push_back(std::move(tile));
    }
}

bool LayerObject::onlyBricks() const {
    // An empty layer also gives true.
    return std::all_of(tiles_.begin(), tiles_.end(), [](const auto& t) { return t->isBrick(); });
}

void LayerObject::disposeRemoved() {
    // The stable partition keeps the remaining tiles in their order and gathers the removed ones
    // at the end.
    auto keep = std::stable_partition(tiles_.begin(), tiles_.end(), [](const auto& t) { return !t->remove(); });
    for (auto it = keep; it != tiles_.end(); ++it) TilePool::dispose(std::move(*it));
    tiles_.erase(keep, tiles_.end());
}

void LayerObject::disposeTiles() {
    for (auto& tile : tiles_) TilePool::dispose(std::move(tile));
    // Clearing the list lets the destructor or a reset call this again without returning a tile
    // twice.
    tiles_.clear();
}

}  // namespace quiblo
