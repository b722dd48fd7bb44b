// Places logo, top row, boost column with plates and counts, timer and a small board at their HUD positions.
#include "tools/artgen/HudPreview.h"

#include "tools/artgen/AtlasBuilder.h"

#include <cstdio>
#include <map>

namespace artgen {

// Composes a mock play screen from the real recipes and saves it as a PNG. Recipes are looked up
// by name, rendered at 1x when needed and painted from back to front: background, board, buttons,
// boost column, texts, timer. The small lambdas share the context, the name index and the list of
// rendered surfaces, which is released at the end. The index points into the texture list, so that
// list must stay unchanged during the call.
bool HudPreview::write(const TextureList& textures, const std::string& path) {
    std::map<std::string, const TextureRecipe*> byName;
    for (const auto& t : textures) byName[t.name] = &t;
    const double W = 960, H = 640, m = 0.02 * H;
    const double Rx = 5.25, Ry = 5.25, Rw = 144, Rh = 72, B = 1.0;  // tile rectangle and boost scale
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(W), static_cast<int>(H));
    cairo_t* cr = cairo_create(sheet);
    std::vector<cairo_surface_t*> made;
    auto image = [&](const std::string& name) -> cairo_surface_t* {
        auto it = byName.find(name);
        if (it == byName.end()) return nullptr;
        // Every request renders afresh, so the board's dot is rendered nine times; each result
        // goes into the list to be freed later.
        made.push_back(AtlasBuilder::render(*it->second, 1.0));
        return made.back();
    };
    auto put = [&](const std::string& name, double x, double y, double scale) {
        cairo_surface_t* s = image(name);
        // An unknown name is simply left out of the picture.
        if (!s) return;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    // Gives the unscaled 1x size, so callers apply their own scale; an unknown name counts as 0 x
    // 0.
    auto size = [&](const std::string& name) {
        auto it = byName.find(name);
        return it == byName.end() ? std::pair<double, double>{0, 0} : std::pair{it->second->width, it->second->height};
    };
    {
        cairo_pattern_t* bg = cairo_pattern_create_for_surface(image("layer-bg-tile-blue"));
        cairo_pattern_set_extend(bg, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, bg);
        cairo_paint(cr);
        cairo_pattern_destroy(bg);
    }
    // A 3 x 3 layer in the middle, drawn like the board's top layer.
    const double step = 74.625 * 0.9, stepY = 37.3125 * 0.9;
    for (int gy = -1; gy <= 1; ++gy) {
        for (int gx = -1; gx <= 1; ++gx) {
            // Isometric placement: gx runs down to the left, gy down to the right. For gx = 1, gy
            // = -1 the centre is two steps left of the middle at the same height, about (345.7,
            // 320). The loop order paints lower neighbours over the ones behind them.
            const double cx = W / 2 + (gy - gx) * step, cy = H / 2 + (gy + gx) * stepY;
            const double k = 0.75 * 0.9;
            // An odd negative sum gives -1, which still counts as true, so the chequered pattern
            // holds for negative cells too.
            put((gx + gy) % 2 ? "tile-blue" : "tile-white", cx - 96 * k, cy - 48 * k, k);
            put("tile-dot-blue", cx - 9 * 0.9, cy - 36 * 0.9 + 0.45 * 72 * 0.9 - 9 * 0.9, 0.75 * 0.9);
        }
    }
    put("layer-logo", 0.02 * W, m, 0.375);
    // Top row from the right: quit, pause, restart, hand, help.
    double x = 0.98 * W;
    for (const char* b : {"btn-menu-quit-sm-orange", "btn-menu-pause-orange", "btn-menu-restart-sm-orange",
                          "btn-menu-lefthand-orange", "btn-menu-help-orange"}) {
        const auto [bw, bh] = size(b);
        put(b, x - bw, m, 1.0);
        x -= bw + 0.02 * W;
        (void)bh;
    }
    // Boost column.
    const double bx = W - (Rw + Rx) * B;
    // The column is worked out from the bottom up: addTiles is at 521.5, collapse at 446.875 and
    // addTime at 372.25, a step of 74.625.
    const double addTiles = H - (1.5 * Rh + 2 * Ry) * B;
    const double collapse = addTiles - (Rh + Ry / 2) * B, addTime = collapse - (Rh + Ry / 2) * B;
    const double px = W - Rw / 2 * B;
    // An extra plate one step above the three boosts: 292.375, against 367 for the plate behind
    // addTime.
    put("rect-med", px, addTime - (Rh + 1.5 * Ry) * B, B / 2);
    for (double y : {addTime, collapse, addTiles}) put("rect-med", px, y - Ry * B, B / 2);
    put("btn-addtime", bx, addTime, B / 2);
    put("btn-collapse", bx, collapse, B / 2);
    put("btn-addlayer-disabled", bx, addTiles, B / 2);
    cairo_save(cr);
    {
        ArtCanvas c(cr, 1.0, W, H);
        const char* counts[] = {"3", "12", "1"};
        const double ys[] = {addTime, collapse, addTiles};
        for (int i = 0; i < 3; ++i) {
            c.text(counts[i], W - Rw / 10 * B / 2, ys[i] + Ry * B + 18, 36, Colour::hex(i == 2 ? 0xDC0000 : 0x666666),
                   Align::Right);
        }
        // Score block at the bottom left.
        const double s = Rw * 0.125;
        c.text("PIP 000250", s, H - s - 14, 36, Colour::hex(0xFFFFFF), Align::Left);
        c.text("LVL 3", s, H - s - 50, 36, Colour::hex(0xFFFFFF), Align::Left);
    }
    cairo_restore(cr);
    // Timer: bar three-sliced to a full countdown, cap centred on its top.
    {
        const double ts = 0.375;
        const auto [tw, th] = size("timer-btm");
        const double barH = 200 + 49 * ts;
        const double ox = 0.02 * W + tw * ts / 2, oy = H - 2 * m - 2 * 36;
        cairo_surface_t* bar = image("timer-btm");
        // Three slices: 8 fixed, 16 stretched, the rest fixed.
        const double topH = 8, midH = 16, botH = th - 24;
        // Lengths here are in texture units because the context is scaled by ts. The 218.375 high
        // bar is about 582.3 units, and the middle slice takes what the fixed ends leave.
        const double stretch = barH / ts - topH - botH;
        cairo_save(cr);
        cairo_translate(cr, ox - tw * ts / 2, oy - barH);
        cairo_scale(cr, ts, ts);
        // Maps source rows from srcY onto the band at dstY: the clip hides the rest of the image,
        // and only the height is scaled, so the sides keep their width.
        auto slice = [&](double srcY, double srcH, double dstY, double dstH) {
            cairo_save(cr);
            cairo_rectangle(cr, 0, dstY, tw, dstH);
            cairo_clip(cr);
            cairo_translate(cr, 0, dstY);
            cairo_scale(cr, 1, dstH / srcH);
            cairo_set_source_surface(cr, bar, 0, -srcY);
            cairo_paint(cr);
            cairo_restore(cr);
        };
        slice(0, topH, 0, topH);
        slice(topH, midH, topH, stretch);
        slice(topH + midH, botH, topH + stretch, botH);
        cairo_restore(cr);
        const auto [cw, ch] = size("timer-top");
        put("timer-top", ox - cw * ts / 2, oy - barH - ch * ts / 2, ts);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    cairo_surface_destroy(sheet);
    for (cairo_surface_t* s : made) cairo_surface_destroy(s);
    return ok;
}

}  // namespace artgen
