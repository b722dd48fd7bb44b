// One texture of the atlases: its name, its size in 1x points and how to draw it.
#pragma once

#include "tools/artgen/ArtCanvas.h"

#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct TextureRecipe {
    std::string name;
    double width = 0;   // 1x points; the pixel size at scale s is round(width * s)
    double height = 0;
    std::function<void(ArtCanvas&)> draw;
};

using TextureList = std::vector<TextureRecipe>;

}  // namespace artgen
