// What the house ad shows: the game's worlds, logo, lines and fonts, by asset name.
#pragma once

#include "engine/core/Geometry.h"

#include <string>
#include <vector>

namespace engine {

// Filled in by the game (the engine knows no asset names of its own). A name
// the asset loader does not have draws nothing, so a bare promotion still
// shows its texts, countdown and close control.
struct HousePromotion {
    struct World {
        std::string name;               // shown as it stands, e.g. "WORLD: BLUE"
        std::string tileTexture;        // a tile face of the world's colour
        std::string dotTexture;         // the PIP dot drawn on it
        std::string backgroundTexture;  // tiled behind the world's scene
        Color accent;                   // the world's colour, for the name and the progress bar
    };

    std::vector<World> worlds;
    std::string logoTexture;
    std::string plainTileTexture;  // the light tile that alternates with the world's colour
    std::string tagline;           // under the logo at the start
    std::string closingLine;       // under the logo on the end card
    std::string rewardLine;        // on a rewarded video's end card, once earned
    std::string headlineFont;      // world names and the closing line
    std::string labelFont;         // countdown, close control, small print
};

}  // namespace engine
