// Screen furniture: panel background, HUD plates, header, timer and the logos.
#pragma once

#include "tools/artgen/TextureRecipe.h"

namespace artgen {

class ScreenArt {
public:
    static constexpr double kLogoWidth = 400, kLogoHeight = 128;

    static void addAll(TextureList& out);
    // The game's logo at any size: letters standing on coloured tiles.
    static void logo(ArtCanvas& c, double x, double y, double w, double h, bool christmas);
};

}  // namespace artgen
