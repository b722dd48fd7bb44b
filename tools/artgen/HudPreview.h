// A review picture of the play screen's furniture laid out as the HUD places it on a 960 x 640 stage.
#pragma once

#include "tools/artgen/TextureRecipe.h"

#include <string>

namespace artgen {

class HudPreview {
public:
    static bool write(const TextureList& textures, const std::string& path);
};

}  // namespace artgen
