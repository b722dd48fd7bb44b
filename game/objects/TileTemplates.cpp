// The neighbour-template tables, as the rules of play define them.
#include "game/objects/TileTemplates.h"

#include <algorithm>
#include <array>

namespace quiblo {

namespace {

using Template = TileTemplates::Template;

// Looks up which neighbouring cells complete a group with a tile of a given value. The offsets sit
// in one table indexed by value; forValue guards the index, and canJoin searches the lists it
// returns. coveredCells works on a single template and evens out whether that template lists the
// tile's own cell.
const std::array<std::vector<Template>, 10>& tables() {
    // Built once on first use and kept until the program ends, so references into it, such as the
    // one a TileObject keeps, stay valid.
    static const std::array<std::vector<Template>, 10> t = {{
        {},  // 0: a blank can never start a group
        {},  // 1: a group by itself
        {{{1, 0}}, {{0, -1}}, {{-1, 0}}, {{0, 1}}},
        {{{-1, 0}, {1, 0}},
         {{0, -1}, {0, 1}},
         {{-1, 0}, {0, -1}},
         {{0, -1}, {1, 0}},
         {{1, 0}, {0, 1}},
         {{0, 1}, {-1, 0}}},
        {{{0, -1}, {1, 0}, {0, 1}},
         {{-1, 0}, {1, 0}, {0, 1}},
         {{0, 1}, {-1, 0}, {0, -1}},
         {{-1, 0}, {0, -1}, {1, 0}}},
        {{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}},
        // The 3x3 block less a corner and its two edge cells: corners (-1,-1), (-1,1), (1,1), (1,-1).
        {{{-1, 1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}},
         {{-1, -1}, {0, -1}, {0, 0}, {1, -1}, {1, 0}, {1, 1}},
         {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {1, -1}},
         {{-1, -1}, {-1, 0}, {-1, 1}, {0, 0}, {0, 1}, {1, 1}}},
        // The block less (0,-1) and (0,1); less (-1,0) and (1,0).
        {{{-1, -1}, {-1, 0}, {-1, 1}, {0, 0}, {1, -1}, {1, 0}, {1, 1}},
         {{-1, -1}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 1}}},
        // The block less one edge cell: (1,0), (0,1), (-1,0), (0,-1).
        {{{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 1}},
         {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {1, -1}, {1, 0}, {1, 1}},
         {{-1, -1}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}},
         {{-1, -1}, {-1, 0}, {-1, 1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}},
        {{{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}},
    }};
    return t;
}

}  // namespace

const std::vector<Template>& TileTemplates::forValue(int value) {
    static const std::vector<Template> none;
    // The check must come before the cast to size_t, which would turn -1 into a huge index.
    if (value < 0 || value > 9) {
        return none;
    }
    return tables()[static_cast<std::size_t>(value)];
}

bool TileTemplates::canJoin(int startValue, TileOffset offset) {
    // Needed because the templates of 6, 7 and 8 list (0, 0), so the search would otherwise report
    // the tile as its own neighbour.
    if (offset == TileOffset{0, 0}) {
        return false;
    }
    // For value 2, offset (1, 1) is in no template and gives false; for value 6 the first template
    // already holds it.
    for (const auto& t : forValue(startValue)) {
        if (std::find(t.begin(), t.end(), offset) != t.end()) {
            return true;
        }
    }
    return false;
}

std::vector<TileOffset> TileTemplates::coveredCells(const Template& t) {
    // Starting with the own cell and skipping it in the loop keeps it single: a template of 5 has
    // four offsets and gives five cells, while one of 6 has six, (0, 0) among them, and gives six.
    std::vector<TileOffset> cells{{0, 0}};
    for (const auto& o : t) {
        if (o != TileOffset{0, 0}) {
            cells.push_back(o);
        }
    }
    return cells;
}

}  // namespace quiblo
