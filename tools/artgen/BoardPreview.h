// A review picture of tiles as the board shows them: every world, PIP values 0-9, each tile state.
#pragma once

#include "tools/artgen/TextureRecipe.h"

#include <string>

namespace artgen {

// Composes the 1x textures the way the board lays them out (face at 0.75,
// dots at the nine PIP patterns), so the art can be judged in place.
class BoardPreview {
public:
    static bool write(const TextureList& textures, const std::string& path);
};

}  // namespace artgen
