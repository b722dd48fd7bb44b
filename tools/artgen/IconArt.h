// Pictograms shared by buttons, boosts and screens, and the hint hands.
#pragma once

#include "tools/artgen/TextureRecipe.h"

#include <string>

namespace artgen {

// Each glyph is drawn centred on (cx, cy) within a square of side `size`.
class IconArt {
public:
    static void close(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void pause(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void restart(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void hand(ArtCanvas& c, double cx, double cy, double size, const Colour& col, bool left);
    static void help(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void share(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void upgrades(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void trophy(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void credits(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void rate(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void addTime(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void addMoves(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void collapse(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void addLayer(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void play(ArtCanvas& c, double cx, double cy, double size, const Colour& col);
    static void plusBadge(ArtCanvas& c, double cx, double cy, double r, const Colour& fill, const Colour& mark);

    // A cartoon glove pointing along `angle` (0 = down, pi/2 = left ... ), fingertip at (tipX, tipY).
    static void pointingHand(ArtCanvas& c, double tipX, double tipY, double size, double angle,
                             const Colour& cuff, bool furCuff, bool mirror = false);

    // Textures: boost icons (dark and white) and the hint hands of both modes.
    static void addAll(TextureList& out);
};

}  // namespace artgen
