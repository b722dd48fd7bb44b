// The level record's derived views.
#include "game/data/LevelRecord.h"

namespace quiblo {

std::vector<LevelCell> LevelRecord::holeCells() const {
    std::vector<LevelCell> cells;
    if (!negTiles) {
        return cells;
    }
    for (const auto& entry : *negTiles) {
        // [3, -2] becomes cell (3, -2), while [3] or [3, -2, 1] is skipped, so the result can be
        // shorter than negTiles.
        if (entry.size() == 2) {
            cells.push_back(LevelCell{entry[0], entry[1]});
        }
    }
    return cells;
}

}  // namespace quiblo
