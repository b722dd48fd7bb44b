// An integer cell of a layer's square grid, (0, 0) being the centre cell.
#pragma once

#include <cstdint>

namespace quiblo {

struct GridPoint {
    int x = 0;
    int y = 0;

    bool operator==(const GridPoint&) const = default;
};

}  // namespace quiblo
