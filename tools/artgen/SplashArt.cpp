// Splash images: a dark stage, a small stack of tiles and the logo.
#include "tools/artgen/SplashArt.h"

#include "tools/artgen/ArtCanvas.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/ScreenArt.h"
#include "tools/artgen/TileArt.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace artgen {

namespace {

void drawSplash(ArtCanvas& c) {
    const double w = 1280, h = 800;
    cairo_rectangle(c.cr(), 0, 0, w, h);
    c.radial(w / 2, h * 0.45, w * 0.7, Colour::hex(0x28344A), Colour::hex(0x10141B));
    cairo_fill(c.cr());
    // Faint isometric lattice across the stage.
    for (int k = -20; k <= 20; ++k) {
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), 0, k * 64.0);
        cairo_line_to(c.cr(), w, k * 64.0 + w / 2);
        cairo_move_to(c.cr(), 0, k * 64.0 + w / 2);
        cairo_line_to(c.cr(), w, k * 64.0);
        c.stroke(Colour{1, 1, 1, 0.035}, 1.2);
    }
    // A diamond of tiles in the world colours, lower layer first.
    const char* worlds[] = {"blue", "orange", "algae", "pink", "purple", "green", "red", "gray"};
    // Same proportions as the board: one grid step is 0.518 of the face texture's width.
    const double k = 0.62, stepX = TileArt::kWidth * k * 0.518, stepY = stepX / 2;
    for (int layer = 1; layer >= 0; --layer) {
        for (int gy = -2; gy <= 2; ++gy) {
            for (int gx = -2; gx <= 2; ++gx) {
                if (std::abs(gx) + std::abs(gy) > 3) continue;
                const double isoX = gy - gx, isoY = gy + gx;
                const double cx = w / 2 + isoX * stepX * (layer ? 0.9 : 1), cy = h * 0.63 + isoY * stepY * (layer ? 0.9 : 1) + layer * 30;
                const int pick = ((gx + 2) * 5 + (gy + 2) * 3) % 8;
                const std::string world = layer ? std::string(worlds[pick]) : ((gx + gy) % 2 ? "white" : worlds[pick]);
                const double kk = k * (layer ? 0.9 : 1.0);
                TileArt::drawFace(c, world, layer ? 2 : 0, cx - TileArt::kWidth * kk / 2, cy - TileArt::kHeight * kk / 2, kk);
                if (!layer && world == "white") {
                    // One PIP in the middle of the face, as a fresh tile shows it.
                    TileArt::drawDot(c, worlds[pick], cx, cy - TileArt::kHeight * kk * 0.05, 11 * kk);
                }
            }
        }
    }
    ScreenArt::logo(c, w / 2 - 300, h * 0.14, 600, 192, false);
    c.text("EVERYTHING STARTS AT ONE.", w / 2, h * 0.93, 26, Colour{1, 1, 1, 0.7});
}

}  // namespace

bool SplashArt::writeAll(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    for (int width : {1280, 2560, 4096}) {
        const int height = width * 800 / 1280;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(s);
        {
            ArtCanvas c(cr, width / 1280.0, 1280, 800);
            drawSplash(c);
        }
        cairo_destroy(cr);
        const std::string path = folder + "/Background" + std::to_string(width) + ".png";
        if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
            ok = false;
        }
        cairo_surface_destroy(s);
    }
    return ok;
}

}  // namespace artgen
