// Glyph rendering with FreeType, shelf packing and BMFont XML output.
#include "tools/fontgen/FontBaker.h"

#include "tools/fontgen/GlyphSet.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fontgen {

namespace {

// left and top come from FreeType: left runs from the pen to the bitmap's first column, top from
// the baseline up to its first row. The page position stays 0 until the packing step sets it.
struct Glyph {
    uint32_t codePoint = 0;
    int width = 0, height = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> alpha;  // width * height coverage
    int x = 0, y = 0;            // on the page
};

// The header holds plain void pointers, which keeps FreeType out of it; this and face() cast them
// back.
FT_Library lib(void* p) { return static_cast<FT_Library>(p); }
// FreeType gives these metrics in 1/64 pixel, so adding 32 before the shift rounds to the nearest
// pixel: 1190 becomes 1222 >> 6 = 19. The value depends on the size last set on the face.
int lineHeight(FT_Face f) { return static_cast<int>((f->size->metrics.height + 32) >> 6); }
int baseLine(FT_Face f) { return static_cast<int>((f->size->metrics.ascender + 32) >> 6); }

// Sets sample lines with the baked glyphs on a dark ground, for looking at the result.
void writePreviewImage(const std::string& path, cairo_surface_t* page, const std::vector<Glyph>& glyphs, int line,
                       int base) {
    const char* lines[] = {"PIP 000250  LVL 3  MOVES", "Rank: Blue Rookie [2150]", "HO. HO. HO-APPY HOLIDAYS!",
                           "+10k PIPS ?!&%#@ 5 FOR 500"};
    // Five line heights hold four lines plus half a line of margin above and below.
    const int w = 40 * line, h = 5 * line;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.17, 0.19, 0.23);
    cairo_paint(cr);
    int y = line / 2;
    for (const char* text : lines) {
        int x = line / 2;
        for (const char* p = text; *p; ++p) {
            for (const Glyph& g : glyphs) {
                // Text is matched byte by byte, so the sample lines must stay ASCII. A character
                // with no baked glyph draws nothing and does not move the pen.
                if (g.codePoint != static_cast<unsigned char>(*p)) continue;
                cairo_save(cr);
                // The whole page is the paint source, so without this clip the neighbouring glyphs
                // would show too.
                cairo_rectangle(cr, x + g.left, y + base - g.top, g.width, g.height);
                cairo_clip(cr);
                // Shifts the page so the glyph's cell falls at the pen: with x = 50, left = 2 and
                // g.x = 100 the page starts at -48, and its column 100 lands on 52.
                cairo_set_source_surface(cr, page, x + g.left - g.x, y + base - g.top - g.y);
                cairo_paint(cr);
                // Cairo clips only ever shrink by intersection, so the clip must be undone before
                // the next glyph.
                cairo_restore(cr);
                x += g.advance;
                break;
            }
        }
        y += line;
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}
FT_Face face(void* p) { return static_cast<FT_Face>(p); }

}  // namespace

// The members are set only when both steps succeed, so after a failed first open they stay null
// and bake() reports an error.
bool FontBaker::open(const std::string& fontPath) {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
        std::fprintf(stderr, "fontgen: FreeType could not start\n");
        return false;
    }
    FT_Face f = nullptr;
    if (FT_New_Face(l, fontPath.c_str(), 0, &f) != 0) {
        std::fprintf(stderr, "fontgen: cannot read the font %s\n", fontPath.c_str());
        // The destructor cannot free this library, as library_ has not been set yet.
        FT_Done_FreeType(l);
        return false;
    }
    library_ = l;
    face_ = f;
    return true;
}

FontBaker::~FontBaker() {
    // The face goes first because it belongs to the library.
    if (face_) FT_Done_Face(face(face_));
    if (library_) FT_Done_FreeType(lib(library_));
}

void FontBaker::setPreviewPath(const std::string& path) { previewPath_ = path; }

// Renders every glyph into memory, packs them, draws the page, then writes the PNG and last the
// descriptor. The face stays open, so one baker can bake several sizes in turn.
bool FontBaker::bake(const FontSpec& spec, const std::string& outDir) {
    FT_Face f = face(face_);
    // The null test must come first, as it stops FreeType from being called without a face. Width
    // 0 means the same as the height.
    if (!f || FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(spec.size)) != 0) {
        std::fprintf(stderr, "fontgen: cannot size the face to %d px\n", spec.size);
        return false;
    }
    std::vector<Glyph> glyphs;
    for (uint32_t cp : GlyphSet::codePoints()) {
        const FT_UInt index = FT_Get_Char_Index(f, cp);
        if (index == 0) {
            // Only ASCII is required: a missing 'A' fails the bake, while a missing U+00E9 is just
            // left out of the font.
            if (cp < 0x80) {
                std::fprintf(stderr, "fontgen: the face has no glyph for U+%04X\n", static_cast<unsigned>(cp));
                return false;
            }
            continue;  // an optional extra the face does not draw
        }
        if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
            std::fprintf(stderr, "fontgen: cannot render U+%04X\n", static_cast<unsigned>(cp));
            return false;
        }
        // The slot is overwritten by the next FT_Load_Glyph, so its metrics and pixels are copied
        // out here.
        const FT_GlyphSlot g = f->glyph;
        Glyph out;
        out.codePoint = cp;
        out.width = static_cast<int>(g->bitmap.width);
        out.height = static_cast<int>(g->bitmap.rows);
        out.left = g->bitmap_left;
        out.top = g->bitmap_top;
        out.advance = static_cast<int>((g->advance.x + 32) >> 6);
        // A glyph without ink, such as the space, gets an empty buffer but is still kept for its
        // advance.
        out.alpha.resize(static_cast<size_t>(out.width) * out.height);
        for (int row = 0; row < out.height; ++row) {
            // Rows are stepped by pitch, not width, because FreeType may pad them.
            const unsigned char* src = g->bitmap.buffer + row * g->bitmap.pitch;
            for (int col = 0; col < out.width; ++col) {
                uint8_t a = 0;
                if (g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                    // One bit per pixel, highest bit first: column 10 is byte 1, mask 0x80 >> 2 =
                    // 0x20.
                    a = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                } else {
                    a = src[col];
                }
                out.alpha[static_cast<size_t>(row) * out.width + col] = a;
            }
        }
        glyphs.push_back(std::move(out));
    }

    // Shelf packing in code-point order (glyphs of a fixed-width face are all alike).
    const int pageW = spec.size >= 48 ? 1024 : 512;
    // The empty pixels keep smooth scaling from picking up a neighbouring glyph's edge.
    const int pad = 2;
    int x = pad, y = pad, shelf = 0;
    for (Glyph& g : glyphs) {
        // On a 512 page, x = 490 and width 21 make 513 with the padding, so the glyph starts a new
        // shelf.
        if (x + g.width + pad > pageW) {
            x = pad;
            // Moves down by the tallest glyph of the finished shelf, so this must run before shelf
            // is reset.
            y += shelf + pad;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + pad;
        shelf = std::max(shelf, g.height);
    }
    int pageH = y + shelf + pad;
    // Rounds the height up to a multiple of 4: 130 becomes 132, 128 stays.
    pageH = (pageH + 3) / 4 * 4;

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
    // Cairo asks for a flush before its pixels are touched directly, and for the mark_dirty call
    // after.
    cairo_surface_flush(page);
    unsigned char* data = cairo_image_surface_get_data(page);
    const int stride = cairo_image_surface_get_stride(page);
    for (const Glyph& g : glyphs) {
        for (int row = 0; row < g.height; ++row) {
            // The stride is in bytes, so the row offset is added before the cast; g.x then counts
            // whole pixels.
            auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(g.y + row) * stride) + g.x;
            for (int col = 0; col < g.width; ++col) {
                const uint32_t a = g.alpha[static_cast<size_t>(row) * g.width + col];
                // ARGB32 in cairo is premultiplied, so white at coverage 0x80 is 0x80808080, with
                // all four channels equal.
                dst[col] = (a << 24) | (a << 16) | (a << 8) | a;  // white, premultiplied
            }
        }
    }
    cairo_surface_mark_dirty(page);
    namespace fs = std::filesystem;
    if (!previewPath_.empty()) {
        // Runs while the page surface still exists, as the sample text is cut from it.
        writePreviewImage(previewPath_ + "-" + spec.name + ".png", page, glyphs, lineHeight(f), baseLine(f));
    }
    // A failure here is not tested; it comes out as a failed PNG write below.
    std::error_code ec;
    fs::create_directories(outDir, ec);
    const std::string pngName = spec.pageName + ".png";
    const std::string pngPath = (fs::path(outDir) / pngName).string();
    const bool pngOk = cairo_surface_write_to_png(page, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    // Released before the result is tested, so both outcomes free it.
    cairo_surface_destroy(page);
    if (!pngOk) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", pngPath.c_str());
        return false;
    }

    // The local hides the function of the same name, hence the qualified call.
    const int lineHeight = fontgen::lineHeight(f);
    const int base = baseLine(f);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
    xml += "  <info face=\"" + spec.name + "\" size=\"" + std::to_string(spec.size) +
           "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"0\" aa=\"1\" "
           "padding=\"0,0,0,0\" spacing=\"" + std::to_string(pad) + "," + std::to_string(pad) + "\" outline=\"0\"/>\n";
    xml += "  <common lineHeight=\"" + std::to_string(lineHeight) + "\" base=\"" + std::to_string(base) +
           "\" scaleW=\"" + std::to_string(pageW) + "\" scaleH=\"" + std::to_string(pageH) +
           "\" pages=\"1\" packed=\"0\" alphaChnl=\"0\" redChnl=\"4\" greenChnl=\"4\" blueChnl=\"4\"/>\n";
    // The page is named without a folder, so the descriptor and the PNG belong side by side.
    xml += "  <pages>\n    <page id=\"0\" file=\"" + pngName + "\"/>\n  </pages>\n";
    xml += "  <chars count=\"" + std::to_string(glyphs.size()) + "\">\n";
    for (const Glyph& g : glyphs) {
        // yoffset counts down from the top of the line while top counts up from the baseline: base
        // 30 and top 22 give 8.
        xml += "    <char id=\"" + std::to_string(g.codePoint) + "\" x=\"" + std::to_string(g.x) + "\" y=\"" +
               std::to_string(g.y) + "\" width=\"" + std::to_string(g.width) + "\" height=\"" +
               std::to_string(g.height) + "\" xoffset=\"" + std::to_string(g.left) + "\" yoffset=\"" +
               std::to_string(base - g.top) + "\" xadvance=\"" + std::to_string(g.advance) +
               "\" page=\"0\" chnl=\"15\"/>\n";
    }
    xml += "  </chars>\n  <kernings count=\"0\"/>\n</font>\n";
    // Written after the page, so a failed PNG returns before the descriptor is touched.
    const fs::path fnt = fs::path(outDir) / (spec.name + ".fnt");
    std::ofstream out(fnt, std::ios::binary);
    out << xml;
    if (!out) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", fnt.string().c_str());
        return false;
    }
    std::printf("fontgen: %s: %zu glyphs, page %dx%d\n", spec.name.c_str(), glyphs.size(), pageW, pageH);
    return true;
}

}  // namespace fontgen
