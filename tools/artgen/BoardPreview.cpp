// Board-like arrangement of tiles for reviewing the tile art.
#include "tools/artgen/BoardPreview.h"

#include "tools/artgen/AtlasBuilder.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace artgen {

namespace {

// Draws a sheet of nine panels, one per colour scheme, each showing a small isometric board of two
// tile layers. write first renders the tile and background textures into a map keyed by name, then
// builds names from the scheme and the tile's state and paints the matching surfaces. dotCorners
// supplies the dot positions for each value. The names in the scheme table must therefore match
// recipe names in the list given to write.
struct Scheme {
    const char* world;   // face and dot world of the scheme's top layer
    const char* bgName;
    const char* selDot;
    const char* selFace;
    const char* hiFace;
};

// The panel loop in write runs over exactly these nine rows, three to a line, so a new row also
// needs a larger sheet and loop.
const Scheme kSchemes[] = {
    {"gray", "layer-bg-tile", "blue", "tile-blue", "tile-blue-dark"},
    {"blue", "layer-bg-tile-blue", "orange", "tile-orange", "tile-orange-dark"},
    {"orange", "layer-bg-tile-orange", "algae", "tile-algae", "tile-algae-dark"},
    {"algae", "layer-bg-tile-algae", "pink", "tile-pink-dark", "tile-pink-darkdark"},
    {"pink", "layer-bg-tile-pink", "purple", "tile-purple", "tile-purple-dark"},
    {"purple", "layer-bg-tile-purple", "green", "tile-green", "tile-green-dark"},
    {"green", "layer-bg-tile-green", "red", "tile-red", "tile-red-dark"},
    {"red", "layer-bg-tile-red", "gray", "tile-gray", "tile-gray-dark"},
    {"christmas", "layer-bg-tile-christmas", "green", "tile-green", "tile-green-dark"},
};

// Top-left corners of the dots of a value, as the tile lays them out.
std::vector<std::pair<double, double>> dotCorners(int v, double w, double h, double dw, double dh) {
    // The origin is the tile's centre, so its left and top edges lie at -w / 2 and -h / 2. For a
    // 144 x 72 tile with an 18 point dot, M comes out at x -9 and y -36 + 32.4 - 9 = -12.6.
    const double x0 = -w / 2, y0 = -h / 2;
    const std::map<std::string, std::pair<double, double>> p = {
        {"M", {-dw / 2, y0 + 0.45 * h - dh / 2}},
        {"T", {-dw / 2, std::floor(y0 + 0.2 * h - dh / 2)}},
        {"B", {-dw / 2, std::ceil(y0 + 0.55 * h + dh / 2)}},
        {"T2", {-dw / 2, std::floor(y0 + 0.25 * h - dh / 2)}},
        {"B2", {-dw / 2, std::ceil(y0 + 0.5 * h + dh / 2)}},
        {"L4", {std::floor(x0 + 0.25 * w - dw / 2), y0 + 0.45 * h - dh / 2}},
        {"R4", {std::ceil(x0 + 0.65 * w + dh / 2), y0 + 0.45 * h - dh / 2}},
        {"L", {std::floor(x0 + 0.225 * w - dw / 2), y0 + 0.45 * h - dh / 2}},
        {"R", {std::ceil(x0 + 0.65 * w + dw / 2), y0 + 0.45 * h - dh / 2}},
        {"UL", {std::ceil(x0 + 0.21 * w + dw / 2), std::floor(y0 + 0.325 * h - dh / 2)}},
        {"UR", {std::ceil(x0 + 0.495 * w + dw / 2), std::floor(y0 + 0.325 * h - dh / 2)}},
        {"LL", {std::ceil(x0 + 0.21 * w + dw / 2), std::floor(y0 + 0.58 * h - dh / 2)}},
        {"LR", {std::ceil(x0 + 0.495 * w + dw / 2), std::floor(y0 + 0.58 * h - dh / 2)}},
    };
    static const std::vector<std::vector<std::string>> patterns = {
        {},
        {"M"},
        {"T2", "B2"},
        {"T", "M", "B"},
        {"T", "B", "L4", "R4"},
        {"T", "B", "L4", "R4", "M"},
        {"T", "B", "L", "R", "UL", "LR"},
        {"T", "B", "L", "R", "UL", "LR", "M"},
        {"T", "B", "L", "R", "UL", "LR", "LL", "UR"},
        {"T", "B", "L", "R", "UL", "LR", "LL", "UR", "M"},
    };
    // The value is the index into the patterns, so it must be 0 to 9; 0 gives no dots.
    std::vector<std::pair<double, double>> out;
    for (const auto& n : patterns[static_cast<size_t>(v)]) out.push_back(p.at(n));
    return out;
}

}  // namespace

bool BoardPreview::write(const TextureList& textures, const std::string& path) {
    std::map<std::string, cairo_surface_t*> img;
    for (const auto& t : textures) {
        // The first prefix takes in the dots as well, since their names start with tile-dot-.
        if (t.name.rfind("tile-", 0) == 0 || t.name.rfind("layer-bg-tile", 0) == 0) {
            img[t.name] = AtlasBuilder::render(t, 1.0);
        }
    }
    const double kBase = 0.75;  // the board's tile scale
    const double stepX = 74.625 * 0.9, stepY = 37.3125 * 0.9;
    const int cols = 3;
    const double panelW = 520, panelH = 300;
    const int sheetW = static_cast<int>(panelW * 3), sheetH = static_cast<int>(panelH * 3);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetW, sheetH);
    cairo_t* cr = cairo_create(sheet);
    for (int si = 0; si < 9; ++si) {
        const Scheme& s = kSchemes[si];
        // Panel 5 lies in column 2 of row 1, so it starts at x 1040, y 300.
        const double px = (si % 3) * panelW, py = (si / 3) * panelH;
        cairo_save(cr);
        // cairo_paint fills the whole clip, so without this rectangle each background would cover
        // the other panels. The restore at the end of the panel lifts the clip; otherwise the next
        // one would be intersected with it and come out empty.
        cairo_rectangle(cr, px, py, panelW, panelH);
        cairo_clip(cr);
        cairo_pattern_t* bg = cairo_pattern_create_for_surface(img[s.bgName]);
        cairo_pattern_set_extend(bg, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, bg);
        cairo_paint(cr);
        // The context holds its own reference to the pattern, so this one can go.
        cairo_pattern_destroy(bg);
        // A second layer peeking out below, then a 3 x 3 top layer.
        for (int layer = 1; layer >= 0; --layer) {
            const double sc = 0.9;
            // The lower layer, 1, is painted first so that the top layer covers it.
            for (int gy = -1; gy <= 1; ++gy) {
                for (int gx = -1; gx <= 1; ++gx) {
                    const int idx = (gy + 1) * cols + (gx + 1);
                    // Turns grid steps into diamond steps. The tile at gx 1, gy -1 has isoX -2 and
                    // isoY 0, so it sits 134.325 points left of the centre tile at the same
                    // height.
                    const double isoX = gy - gx, isoY = gy + gx;
                    const double cx = px + panelW / 2 + isoX * stepX;
                    const double cy = py + panelH / 2 - 20 + isoY * stepY + layer * 25.92;
                    int value = idx + 1;
                    std::string face = std::string("tile-") + s.world + (layer ? "-dark" : "");
                    std::string dot = std::string("tile-dot-") + s.world;
                    if (layer == 0) {
                        // The centre tile gets the selected face and the tiles at index 1 and 7
                        // the highlighted one, all with the selected dots. The corners are white,
                        // and 3 and 5 keep the face of the scheme's world.
                        if (idx == 4) { face = s.selFace; dot = std::string("tile-dot-") + s.selDot; }
                        else if (idx == 1 || idx == 7) { face = s.hiFace; dot = std::string("tile-dot-") + s.selDot; }
                        else if (idx % 2 == 0) face = "tile-white";
                    } else {
                        // Tiles of the lower layer are drawn without dots.
                        value = 0;
                    }
                    cairo_surface_t* f = img[face];
                    const double fw = 192 * kBase * sc, fh = 96 * kBase * sc;
                    cairo_save(cr);
                    cairo_translate(cr, cx - fw / 2, cy - fh / 2);
                    cairo_scale(cr, kBase * sc, kBase * sc);
                    cairo_set_source_surface(cr, f, 0, 0);
                    cairo_paint(cr);
                    cairo_restore(cr);
                    // Dots shrink as their number grows: they are 18 points wide for value 1, 16.2
                    // for 2 and 14.4 from 3 up.
                    const double ds = value == 1 ? 1.0 : (value == 2 ? 0.9 : 0.8);
                    const double dw = 24 * kBase * ds, dh = dw;
                    // Positions are computed at the board's tile scale before the 0.9 reduction,
                    // so both the offsets and the dot's own scale are multiplied by sc below.
                    for (auto [dx, dy] : dotCorners(value, 192 * kBase, 96 * kBase, dw, dh)) {
                        cairo_save(cr);
                        cairo_translate(cr, cx + dx * sc, cy + dy * sc);
                        cairo_scale(cr, kBase * ds * sc, kBase * ds * sc);
                        cairo_set_source_surface(cr, img[dot], 0, 0);
                        cairo_paint(cr);
                        cairo_restore(cr);
                    }
                }
            }
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    cairo_surface_destroy(sheet);
    // The map owns the rendered surfaces, and nothing draws from them after this point.
    for (auto& [n, s] : img) cairo_surface_destroy(s);
    return ok;
}

}  // namespace artgen
