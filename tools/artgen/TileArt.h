// The board's art: tile faces of every world and shade, PIP dots and the tiled backgrounds.
#pragma once

#include "tools/artgen/TextureRecipe.h"

namespace artgen {

// Tile geometry at 1x: a 192 x 96 texture whose top face is a 2:1 diamond
// (176 x 88, centred at (96, 44)) with an 8-point edge below it. The game
// draws it at 0.75, so the face covers a 144 x 72 footprint and every PIP
// position of the nine patterns lands inside the lit top face.
class TileArt {
public:
    static constexpr double kWidth = 192;
    static constexpr double kHeight = 96;
    static constexpr double kFaceCenterX = 96;
    static constexpr double kFaceCenterY = 44;
    static constexpr double kFaceHalfWidth = 88;
    static constexpr double kFaceHalfHeight = 44;
    static constexpr double kEdge = 8;
    static constexpr double kDotSize = 24;

    static void addAll(TextureList& out);

    // Draws one face into a canvas of the tile's size (also used by the logo and splash).
    // shade: 0 plain, 1 dark, 2 darkdark; world "white" is the available face.
    static void drawFace(ArtCanvas& c, const std::string& world, int shade, double ox = 0, double oy = 0,
                         double k = 1);
    static void drawDot(ArtCanvas& c, const std::string& world, double cx, double cy, double r);
};

}  // namespace artgen
