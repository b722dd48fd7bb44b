// Every texture the game asks for, in one list.
#pragma once

#include "tools/artgen/TextureRecipe.h"

namespace artgen {

class TextureCatalog {
public:
    static TextureList build();
};

}  // namespace artgen
