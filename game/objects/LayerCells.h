// The cells of a layer as pure data: generation from a level record, the layer spiral, added tiles.
#pragma once

#include <set>
#include <vector>

#include "game/data/LevelRecord.h"

namespace engine {
class RandomSource;
}

namespace quiblo {

// One tile a layer is to create, in creation order.
struct LayerCell {
    int x = 0;
    int y = 0;
    int value = 1;          // PIPs; 0 is a blank (and every brick)
    bool isBrick = false;
    bool rotating = false;  // rotation enabled
    bool animate = false;   // flies in when next drawn (added tiles)
    bool operator==(const LayerCell&) const = default;
};

// What a layer keeps of its level record to draw new tiles, bounds clamped.
struct LayerParams {
    int size = 0;     // half-width of the random square; below 0: depth + 1
    int maxTile = 1;  // 1..9
    int minTile = 1;  // 1..9
    double blankRate = 0;
    double rotatingRate = 0;
    double refillRate = 0;
    bool isTutorial = false;
    std::set<LevelCell> holes;  // entries of exactly two numbers only
};

// Pure functions over cells: no tiles, no display. LayerObject turns the cells
// into pooled TileObjects; the solver and the tests use them directly.
//
// Random numbers are drawn exactly as the game draws them, in this order per
// random tile and only when needed:
//   u1 if blankRate > 0 (blank when u1 < blankRate),
//   u2 unless blank (value = floor(u2 * (maxTile - minTile + 1)) + minTile),
//   u3 if rotatingRate > 0 (rotating when u3 < rotatingRate).
// Bricks, presets and tutorial tiles draw nothing.
class LayerCells {
public:
    LayerCells() = delete;

    // Steps of the spiral before added tiles give up (the square -15..15 and 39 more cells).
    static constexpr int MAX_ADD_STEPS = 1000;

    // 1..9: above 9 is 9, below 1 is 1.
    static int clampPips(int pips);
    static LayerParams paramsOf(const LevelRecord& record);

    // The cell visited at `step` of the layer spiral: (0, 0), then ring k = 1, 2, ...
    // from (k, k-1) down in y to (k, -k), down in x to (-k, -k), up in y to
    // (-k, k) and up in x to (k, k).
    static LevelCell spiralCell(int step);
    // The first `count` cells of the spiral.
    static std::vector<LevelCell> spiral(int count);

    // The tiles a layer of depth `depth` builds from `record`: bricks, presets, then
    // either the tutorial tiles (a tutorial layer) or the random fill of the square.
    static std::vector<LayerCell> generate(const LevelRecord& record, int depth, engine::RandomSource& random);
    static std::vector<LayerCell> generate(const LayerParams& params, const LevelRecord& record, int depth,
                                           engine::RandomSource& random);

    // `count` new tiles for a layer whose current tiles stand at `current`: the free
    // cells nearest the centre in spiral order, at most MAX_ADD_STEPS steps walked.
    // Each comes with `animate` set.
    static std::vector<LayerCell> addTiles(const LayerParams& params, const std::vector<LevelCell>& current,
                                           int count, engine::RandomSource& random);

    // How many tiles the add-tiles boost adds to a layer of n tiles: ceil((sqrt(n) + 1)^2).
    static int addMoreTilesCount(int tileCount);

    // The value of one random tile and then its rotation, drawing as described above.
    static LayerCell randomTile(const LayerParams& params, int x, int y, engine::RandomSource& random);
};

}  // namespace quiblo
