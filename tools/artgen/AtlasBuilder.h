// Renders a texture list at one scale and writes the atlas pages and their descriptors.
#pragma once

#include "tools/artgen/TextureRecipe.h"

#include <cairo.h>

#include <cstdint>
#include <string>

namespace artgen {

struct AtlasStats {
    int pages = 0;
    int textures = 0;
    uint64_t decodedBytes = 0;  // RGBA bytes of all pages once loaded
    bool ok = false;
};

// Writes <out>/quiblo-atlas-N.png with <out>/quiblo-atlas-N.xml (Sparrow
// TextureAtlas) for N = 0, 1, ...; removes pages of an earlier, larger run.
class AtlasBuilder {
public:
    AtlasBuilder(double scale, int pageWidth, int pageMaxHeight);

    AtlasStats build(const TextureList& textures, const std::string& outDir,
                     const std::string& contactSheetPath = "");

    // Renders one texture at a scale into a new image surface (caller destroys it).
    static cairo_surface_t* render(const TextureRecipe& spec, double scale);

private:
    double scale_;
    int pageWidth_;
    int pageMaxHeight_;
};

}  // namespace artgen
