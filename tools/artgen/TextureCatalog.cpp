// Collects the textures of every art family.
#include "tools/artgen/TextureCatalog.h"

#include "tools/artgen/TileArt.h"

namespace artgen {

TextureList TextureCatalog::build() {
    TextureList list;
    TileArt::addAll(list);
    return list;
}

}  // namespace artgen
