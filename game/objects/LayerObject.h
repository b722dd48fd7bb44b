// One layer of the board: the tiles of one level record on a square grid around (0, 0).
#pragma once

#include <memory>
#include <vector>

#include "game/data/LevelRecord.h"
#include "game/objects/TileObject.h"

namespace quiblo {

// The layer owns the tiles it holds while they are in play; every tile it
// lets go of goes back to TilePool (also when the layer itself is dropped),
// so the pool sees every tile again. Which cells get tiles and which random
// numbers they draw is decided by LayerCells; the layer turns those cells
// into pooled tiles.
class LayerObject {
public:
    using TileList = std::vector<std::unique_ptr<TileObject>>;

    LayerObject(const LevelRecord& record, int depth);
    ~LayerObject();
    LayerObject(const LayerObject&) = delete;
    LayerObject& operator=(const LayerObject&) = delete;

    // Rebuilds the tiles from the record with fresh random values; any tiles
    // still held go back to the pool first.
    void resetTiles();
    // The add-tiles boost: ceil((sqrt(n) + 1)^2) new tiles, n = tileCount.
    void addMoreTiles();
    // `count` new tiles if count > 0.
    void refillTiles(int count = 0);

    const TileList& tiles() const { return tiles_; }
    TileList& tiles() { return tiles_; }
    int tileCount() const { return static_cast<int>(tiles_.size()); }
    // True when the layer holds no tile other than bricks.
    bool onlyBricks() const;

    // Returns every tile marked `remove` to the pool.
    void disposeRemoved();
    // Returns every tile to the pool.
    void disposeTiles();

    int size() const { return size_; }
    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }
    int maxTile() const { return maxTile_; }
    int minTile() const { return minTile_; }
    double blankRate() const { return record_.blankRate; }
    double rotatingRate() const { return record_.rotatingRate; }
    double refillRate() const { return record_.refillRate; }
    bool isTutorial() const { return record_.tutorial; }
    bool clearNeeded = false;
    const LevelRecord& record() const { return record_; }

private:
    void addTiles(int n);

    LevelRecord record_;  // the kept inputs, for resetTiles
    int depth_ = 0;
    int size_ = -1;
    int maxTile_ = 1;
    int minTile_ = 1;
    TileList tiles_;
};

}  // namespace quiblo
