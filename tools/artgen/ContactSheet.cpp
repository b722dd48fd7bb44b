// Lays the textures out in rows with their names underneath and saves a PNG.
#include "tools/artgen/ContactSheet.h"

#include "tools/artgen/ArtCanvas.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace artgen {

// Works in two passes: the first assigns every image a cell and so finds the sheet's height, the
// second paints images and names into those cells. Both lists run in parallel, so names needs an
// entry for each image. The images remain the caller's to destroy; only the sheet is freed here. A
// failed save is reported on stderr and returns false.
bool ContactSheet::write(const std::vector<std::string>& names, const std::vector<cairo_surface_t*>& images,
                         const std::string& path) {
    constexpr int kSheetWidth = 2400, kMargin = 12, kLabel = 16, kLabelSize = 11;
    struct Cell { int x, y, w, h; };
    std::vector<Cell> cells;
    int x = kMargin, y = kMargin, rowH = 0;
    for (size_t i = 0; i < images.size(); ++i) {
        const int iw = cairo_image_surface_get_width(images[i]);
        const int ih = cairo_image_surface_get_height(images[i]);
        // Estimates the label's width at 6 pixels a character, so a 20-character name reserves 124
        // pixels even under a 72-pixel icon.
        const int labelW = static_cast<int>(names[i].size()) * 6 + 4;
        const int w = std::max(iw, labelW), h = ih + kLabel;
        if (x + w + kMargin > kSheetWidth) {
            x = kMargin;
            y += rowH + kMargin;
            rowH = 0;
        }
        cells.push_back({x, y, w, h});
        x += w + kMargin;
        rowH = std::max(rowH, h);
    }
    // The last row has not been added to y yet, hence rowH here.
    const int sheetH = y + rowH + kMargin;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, sheetH);
    cairo_t* cr = cairo_create(sheet);
    {
        ArtCanvas c(cr, 1.0, kSheetWidth, sheetH);
        cairo_rectangle(cr, 0, 0, kSheetWidth, sheetH);
        c.fill(Colour::hex(0x6E7480));
        for (size_t i = 0; i < images.size(); ++i) {
            const Cell& cell = cells[i];
            const int iw = cairo_image_surface_get_width(images[i]);
            const int ih = cairo_image_surface_get_height(images[i]);
            cairo_rectangle(cr, cell.x, cell.y, iw, ih);
            c.fill(Colour::hex(0x7C8290));
            cairo_set_source_surface(cr, images[i], cell.x, cell.y);
            cairo_paint(cr);
            c.text(names[i], cell.x, cell.y + ih + kLabel / 2.0 + 1, kLabelSize, Colour::hex(0xFFFFFF), Align::Left);
        }
    }
    cairo_destroy(cr);
    std::error_code ec;
    // The error code keeps this from throwing on failure; if the folder is unusable, the save
    // below fails and reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace artgen
