// The neighbour templates of tile values: which cells may complete a group with a first tile.
#pragma once

#include <vector>

namespace quiblo {

// A grid offset from a tile's ord.
struct TileOffset {
    int dx = 0;
    int dy = 0;
    bool operator==(const TileOffset&) const = default;
};

// Pure data: the templates of each value in their stored order. A template of
// value v plus the tile itself covers exactly v cells; the templates of 6, 7 and
// 8 list the tile's own offset (0, 0), the others do not.
class TileTemplates {
public:
    using Template = std::vector<TileOffset>;

    TileTemplates() = delete;

    // The templates for a value; empty for 0, 1 and anything outside 0..9.
    static const std::vector<Template>& forValue(int value);

    // Whether a tile at `offset` from a first tile of value `startValue` lies in
    // at least one of that value's templates (the first tile's own cell excluded).
    static bool canJoin(int startValue, TileOffset offset);

    // The cells a template covers, the first tile's own (0, 0) included once.
    static std::vector<TileOffset> coveredCells(const Template& t);
};

}  // namespace quiblo
