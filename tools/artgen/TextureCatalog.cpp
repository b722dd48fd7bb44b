// Collects the textures of every art family.
#include "tools/artgen/TextureCatalog.h"

#include "tools/artgen/ButtonArt.h"
#include "tools/artgen/CardArt.h"
#include "tools/artgen/IconArt.h"
#include "tools/artgen/ScreenArt.h"
#include "tools/artgen/TileArt.h"
#include "tools/artgen/TrophyArt.h"

namespace artgen {

// Lets each art family append its recipes to one list, in this order, without drawing anything;
// names are not compared here, as main stops when one occurs twice.
TextureList TextureCatalog::build() {
    TextureList list;
    TileArt::addAll(list);
    ScreenArt::addAll(list);
    ButtonArt::addAll(list);
    IconArt::addAll(list);
    TrophyArt::addAll(list);
    CardArt::addAll(list);
    return list;
}

}  // namespace artgen
