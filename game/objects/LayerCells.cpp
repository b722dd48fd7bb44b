// Layer generation as pure data, drawing exactly the random numbers the layer needs.
#include "game/objects/LayerCells.h"

#include <algorithm>
#include <cmath>

#include "engine/random/RandomSource.h"

namespace quiblo {

// Decides which cells of a layer get tiles and what they hold, without creating a tile. The
// record's numbers and holes are first reduced to parameters; generation then lists bricks and
// presets and appends either the tutorial tiles or a random fill that walks a spiral out from the
// centre. Adding tiles later walks the same spiral over the cells still free. Random numbers are
// drawn in spiral order, so the same inputs and random sequence give the same cells, and an extra
// or missing draw shifts the tiles after it.
int LayerCells::clampPips(int pips) {
    if (pips > 9) {
        return 9;
    }
    if (pips < 1) {
        return 1;
    }
    return pips;
}

LayerParams LayerCells::paramsOf(const LevelRecord& record) {
    LayerParams p;
    p.size = record.size;
    p.maxTile = clampPips(record.maxTiles);
    p.minTile = clampPips(record.minTiles);
    p.blankRate = record.blankRate;
    p.rotatingRate = record.rotatingRate;
    p.refillRate = record.refillRate;
    p.isTutorial = record.tutorial;
    for (const LevelCell& c : record.holeCells()) {
        p.holes.insert(c);
    }
    return p;
}

LevelCell LayerCells::spiralCell(int step) {
    if (step <= 0) {
        return {0, 0};
    }
    // Ring k starts at step (2k - 1)^2.
    int k = static_cast<int>((std::sqrt(static_cast<double>(step)) + 1) / 2);
    // The square root is a floating-point estimate, so these two loops settle k in whole numbers
    // until (2k - 1)^2 <= step < (2k + 1)^2.
    while ((2 * k - 1) * (2 * k - 1) > step) {
        --k;
    }
    while ((2 * k + 1) * (2 * k + 1) <= step) {
        ++k;
    }
    // The offset within ring k runs from 0 to 8k - 1, four sides of 2k cells. Step 13 gives k = 2
    // and i = 4, the first cell of the second side: (1, -2).
    const int i = step - (2 * k - 1) * (2 * k - 1);
    if (i < 2 * k) {
        return {k, k - 1 - i};
    }
    if (i < 4 * k) {
        return {k - 1 - (i - 2 * k), -k};
    }
    if (i < 6 * k) {
        return {-k, -k + 1 + (i - 4 * k)};
    }
    return {-k + 1 + (i - 6 * k), k};
}

std::vector<LevelCell> LayerCells::spiral(int count) {
    std::vector<LevelCell> cells;
    // A negative count cast to size_t would ask for an enormous reserve, so it becomes 0.
    cells.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int step = 0; step < count; ++step) {
        cells.push_back(spiralCell(step));
    }
    return cells;
}

LayerCell LayerCells::randomTile(const LayerParams& params, int x, int y, engine::RandomSource& random) {
    LayerCell cell{x, y, 1, false, false, false};
    if (params.blankRate > 0 && random.next() < params.blankRate) {
        cell.value = 0;
    } else {
        const double u = random.next();
        // With bounds 2..5 and u = 0.5 this is floor(0.5 * 4) + 2 = 4. A u below 1 keeps the
        // result within maxTile.
        cell.value = static_cast<int>(std::floor(u * (params.maxTile - params.minTile + 1))) + params.minTile;
    }
    // Blanks take this test too, so a blank can be marked rotating.
    if (params.rotatingRate > 0 && random.next() < params.rotatingRate) {
        cell.rotating = true;
    }
    return cell;
}

std::vector<LayerCell> LayerCells::generate(const LevelRecord& record, int depth, engine::RandomSource& random) {
    return generate(paramsOf(record), record, depth, random);
}

std::vector<LayerCell> LayerCells::generate(const LayerParams& params, const LevelRecord& record, int depth,
                                            engine::RandomSource& random) {
    std::vector<LayerCell> cells;
    // Bricks and presets are taken as recorded, even on a hole; holes only restrict the random
    // fill.
    for (const LevelCell& b : record.brickTiles) {
        cells.push_back(LayerCell{b.x, b.y, 0, true, false, false});
    }
    for (const LevelTile& t : record.presetTiles) {
        cells.push_back(LayerCell{t.x, t.y, t.pips, false, t.rotating, false});
    }
    if (params.isTutorial) {
        for (const LevelTile& t : record.tutorialTiles) {
            cells.push_back(LayerCell{t.x, t.y, t.pips, false, t.rotating, false});
        }
        return cells;
    }

    // The table refuses larger sizes; a layer built in code or left to its depth
    // is held to the same square so its cell count stays bounded.
    const int s = std::min(params.size >= 0 ? params.size : depth + 1, LevelRecord::MAX_SIZE);
    std::set<LevelCell> occupied;
    for (const LayerCell& c : cells) {
        const LevelCell at{c.x, c.y};
        if (!params.holes.contains(at)) {
            occupied.insert(at);
        }
    }
    // The square -s..s has this many cells, and the spiral completes ring s on the last of them: s
    // = 1 gives 9 steps.
    const int steps = (2 * s + 1) * (2 * s + 1);
    for (int step = 0; step < steps; ++step) {
        const LevelCell at = spiralCell(step);
        if (occupied.contains(at) || params.holes.contains(at)) {
            continue;
        }
        cells.push_back(randomTile(params, at.x, at.y, random));
    }
    return cells;
}

std::vector<LayerCell> LayerCells::addTiles(const LayerParams& params, const std::vector<LevelCell>& current,
                                            int count, engine::RandomSource& random) {
    std::vector<LayerCell> added;
    if (count <= 0) {
        return added;
    }
    std::set<LevelCell> occupied;
    for (const LevelCell& c : current) {
        if (!params.holes.contains(c)) {
            occupied.insert(c);
        }
    }
    // The step limit can end the walk early, so callers may get fewer than `count` tiles.
    for (int step = 0; step < MAX_ADD_STEPS && static_cast<int>(added.size()) < count; ++step) {
        const LevelCell at = spiralCell(step);
        if (occupied.contains(at) || params.holes.contains(at)) {
            continue;
        }
        LayerCell cell = randomTile(params, at.x, at.y, random);
        cell.animate = true;
        added.push_back(cell);
        occupied.insert(at);
    }
    return added;
}

int LayerCells::addMoreTilesCount(int tileCount) {
    const double root = std::sqrt(static_cast<double>(tileCount > 0 ? tileCount : 0));
    // The 1e-9 keeps rounding noise from lifting a whole result by one. 9 tiles give 16, 2 give 6,
    // and 0 gives 1.
    return static_cast<int>(std::ceil((root + 1) * (root + 1) - 1e-9));
}

}  // namespace quiblo
