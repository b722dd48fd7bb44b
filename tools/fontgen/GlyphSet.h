// The characters every font must draw: printable ASCII and the other letters the game's texts use.
#pragma once

#include <cstdint>
#include <vector>

namespace fontgen {

class GlyphSet {
public:
    // Code points in ascending order.
    static const std::vector<uint32_t>& codePoints();
};

}  // namespace fontgen
