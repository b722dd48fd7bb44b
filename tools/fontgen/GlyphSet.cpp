// Character coverage of the baked fonts.
#include "tools/fontgen/GlyphSet.h"

namespace fontgen {

const std::vector<uint32_t>& GlyphSet::codePoints() {
    static const std::vector<uint32_t> set = [] {
        std::vector<uint32_t> cps;
        for (uint32_t c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
        // Typographic extras that texts may carry: no-break space, copyright, degree,
        // times, accented letters, dashes, curly quotes, bullet, ellipsis.
        for (uint32_t c : {0xA0u, 0xA9u, 0xAEu, 0xB0u, 0xD7u, 0xE0u, 0xE1u, 0xE4u, 0xE7u, 0xE8u, 0xE9u, 0xEAu, 0xEDu,
                           0xF1u, 0xF3u, 0xF6u, 0xFCu, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u,
                           0x2026u}) {
            cps.push_back(c);
        }
        return cps;
    }();
    return set;
}

}  // namespace fontgen
