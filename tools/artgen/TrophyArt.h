// Trophy badges: world unlocks, the two winners, the twenty ranks in every colour, the unknown badge.
#pragma once

#include "tools/artgen/TextureRecipe.h"

namespace artgen {

class TrophyArt {
public:
    static constexpr double kRankSize = 44;
    static constexpr double kBadgeSize = 48;
    static constexpr double kHatSize = 112;

    static void addAll(TextureList& out);
    static void santaHat(ArtCanvas& c, double cx, double cy, double size, double tilt);
};

}  // namespace artgen
