// The three splash images shown while the game starts.
#pragma once

#include <string>

namespace artgen {

// Background1280, Background2560 and Background4096 as PNGs in one folder; each
// is drawn at its own size from the same 1280 x 800 design.
class SplashArt {
public:
    static bool writeAll(const std::string& folder);
};

}  // namespace artgen
