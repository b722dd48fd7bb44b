// The one TrueType face the art writes its lettering with, shared by every canvas.
#pragma once

#include <cairo.h>

#include <string>

namespace artgen {

// Loads the face once through FreeType and hands cairo a font face for it.
// Rendering options are fixed so the same file gives the same pixels everywhere.
class ArtFont {
public:
    // Returns false (and logs) when the file cannot be read as a font.
    static bool load(const std::string& path);
    static cairo_font_face_t* face();
    static void release();
};

}  // namespace artgen
