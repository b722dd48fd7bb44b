// FreeType-backed font face for cairo lettering.
#include "tools/artgen/ArtFont.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace artgen {

namespace {
// Keeps one FreeType library, one face and the cairo face built on it as shared state. load fills
// all three, and face lends out the cairo face, which is null until a load succeeds.
FT_Library gLibrary = nullptr;
FT_Face gFace = nullptr;
cairo_font_face_t* gCairoFace = nullptr;
}  // namespace

bool ArtFont::load(const std::string& path) {
    // A later call with another path keeps the first font.
    if (gCairoFace) return true;
    if (FT_Init_FreeType(&gLibrary) != 0) {
        std::fprintf(stderr, "artgen: FreeType could not start\n");
        return false;
    }
    if (FT_New_Face(gLibrary, path.c_str(), 0, &gFace) != 0) {
        std::fprintf(stderr, "artgen: cannot read the font %s\n", path.c_str());
        FT_Done_FreeType(gLibrary);
        gLibrary = nullptr;
        return false;
    }
    gCairoFace = cairo_ft_font_face_create_for_ft_face(gFace, 0);
    return true;
}

cairo_font_face_t* ArtFont::face() { return gCairoFace; }

void ArtFont::release() {
    // The cairo face goes first because it reads from the FreeType face, which must outlive it.
    if (gCairoFace) cairo_font_face_destroy(gCairoFace);
    gCairoFace = nullptr;
    cairo_debug_reset_static_data();
    if (gFace) FT_Done_Face(gFace);
    gFace = nullptr;
    if (gLibrary) FT_Done_FreeType(gLibrary);
    gLibrary = nullptr;
}

}  // namespace artgen
