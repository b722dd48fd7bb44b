// Atlas page rendering, packing and descriptor writing.
#include "tools/artgen/AtlasBuilder.h"

#include "tools/artgen/AtlasPacker.h"
#include "tools/artgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace artgen {

namespace {
// Turns texture recipes into atlas pages on disk. build clears out old pages, renders each recipe
// to its own surface, has the packer place the padded sizes, then copies the surfaces onto pages
// and writes a PNG and an XML descriptor for each page. Recipes, surfaces, sizes and placements
// share one index, which ties a name to its pixels and its position. A texture that fits no page
// stops the run before a page is written.
constexpr int kPad = 1;  // each texture's edge pixels are repeated 1 px outward into this border

// Builds a new string one character at a time, so the ampersands it adds are not escaped again.
// Apostrophes pass through, as the name is written between double quotes.
std::string xmlEscape(const std::string& s) {
    std::string r;
    for (char ch : s) {
        switch (ch) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            default: r += ch;
        }
    }
    return r;
}

// Copies a rendered texture into the page and repeats its outermost pixels one
// step outward, so filtered sampling at the border never picks up a neighbour.
void blit(cairo_surface_t* page, cairo_surface_t* tex, int x, int y) {
    // cairo may hold pending drawing, so both surfaces are flushed before their pixels are touched
    // directly; the mark_dirty at the end tells cairo that the page changed behind its back.
    cairo_surface_flush(page);
    cairo_surface_flush(tex);
    unsigned char* dst = cairo_image_surface_get_data(page);
    const int dstStride = cairo_image_surface_get_stride(page);
    const int pageW = cairo_image_surface_get_width(page);
    const int pageH = cairo_image_surface_get_height(page);
    const unsigned char* src = cairo_image_surface_get_data(tex);
    const int srcStride = cairo_image_surface_get_stride(tex);
    const int w = cairo_image_surface_get_width(tex);
    const int h = cairo_image_surface_get_height(tex);
    // Runs from -1 to h to cover the border, with the source row clamped: row -1 reads row 0 and
    // row h reads row h - 1. The loops reach exactly one pixel out, matching kPad, so a wider pad
    // needs wider loops.
    for (int row = -1; row <= h; ++row) {
        const int sy = std::clamp(row, 0, h - 1);
        const int dy = y + row;
        if (dy < 0 || dy >= pageH) continue;
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(dy) * dstStride);
        const auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(sy) * srcStride);
        for (int col = -1; col <= w; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= pageW) continue;
            d[dx] = s[std::clamp(col, 0, w - 1)];
        }
    }
    cairo_surface_mark_dirty(page);
}
}  // namespace

AtlasBuilder::AtlasBuilder(double scale, int pageWidth, int pageMaxHeight)
    : scale_(scale), pageWidth_(pageWidth), pageMaxHeight_(pageMaxHeight) {}

cairo_surface_t* AtlasBuilder::render(const TextureRecipe& spec, double scale) {
    // Rounds to whole pixels and keeps at least one. A width of 97 at scale 1.5 gives 145.5, so
    // 146 pixels, and the context is then stretched by 146 / 145.5 to leave no partly covered edge
    // column.
    const int w = std::max(1, static_cast<int>(std::lround(spec.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(spec.height * scale)));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    {
        // Stretch the 1x design exactly onto the rounded pixel size.
        cairo_scale(cr, w / (spec.width * scale), h / (spec.height * scale));
        ArtCanvas canvas(cr, scale, spec.width, spec.height);
        if (spec.draw) spec.draw(canvas);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

AtlasStats AtlasBuilder::build(const TextureList& textures, const std::string& outDir,
                               const std::string& contactSheetPath) {
    AtlasStats stats;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // With the error code overload, a directory that cannot be opened gives an empty loop instead
    // of an exception.
    for (const auto& entry : fs::directory_iterator(outDir, ec)) {
        const std::string n = entry.path().filename().string();
        if (n.rfind("quiblo-atlas-", 0) == 0) fs::remove(entry.path(), ec);
    }

    std::vector<cairo_surface_t*> rendered;
    std::vector<std::pair<int, int>> sizes;
    for (const TextureRecipe& t : textures) {
        cairo_surface_t* s = render(t, scale_);
        rendered.push_back(s);
        // The packer sees the size with its border on both sides: a 40 x 20 surface is packed as
        // 42 x 22.
        sizes.emplace_back(cairo_image_surface_get_width(s) + 2 * kPad,
                           cairo_image_surface_get_height(s) + 2 * kPad);
    }

    AtlasPacker packer(pageWidth_, pageMaxHeight_);
    const auto places = packer.pack(sizes);
    bool ok = true;
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].page < 0) {
            std::fprintf(stderr, "artgen: %s does not fit on an atlas page\n", textures[i].name.c_str());
            ok = false;
        }
    }

    const auto& heights = packer.pageHeights();
    for (size_t p = 0; p < heights.size() && ok; ++p) {
        // Rounds the used height up to a multiple of four: 509 becomes 512, and 512 stays.
        const int pageH = (heights[p] + 3) / 4 * 4;
        cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageWidth_, pageH);
        const std::string base = "quiblo-atlas-" + std::to_string(p);
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" + base + ".png\">\n";
        for (size_t i = 0; i < textures.size(); ++i) {
            if (places[i].page != static_cast<int>(p)) continue;
            // The placement is the corner of the padded box; the descriptor must name the
            // texture's own pixels, so the pad is added here.
            const int x = places[i].x + kPad, y = places[i].y + kPad;
            blit(page, rendered[i], x, y);
            xml += "  <SubTexture name=\"" + xmlEscape(textures[i].name) + "\" x=\"" + std::to_string(x) +
                   "\" y=\"" + std::to_string(y) + "\" width=\"" +
                   std::to_string(cairo_image_surface_get_width(rendered[i])) + "\" height=\"" +
                   std::to_string(cairo_image_surface_get_height(rendered[i])) + "\"/>\n";
            ++stats.textures;
        }
        xml += "</TextureAtlas>\n";
        const std::string png = (fs::path(outDir) / (base + ".png")).string();
        if (cairo_surface_write_to_png(page, png.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "artgen: cannot write %s\n", png.c_str());
            ok = false;
        }
        cairo_surface_destroy(page);
        std::ofstream out(fs::path(outDir) / (base + ".xml"), std::ios::binary);
        out << xml;
        if (!out) {
            std::fprintf(stderr, "artgen: cannot write %s.xml\n", base.c_str());
            ok = false;
        }
        stats.decodedBytes += static_cast<uint64_t>(pageWidth_) * pageH * 4;
        ++stats.pages;
    }

    // The surfaces are reused for the contact sheet, so they are destroyed only after it.
    if (ok && !contactSheetPath.empty()) {
        std::vector<std::string> names;
        for (const auto& t : textures) names.push_back(t.name);
        ok = ContactSheet::write(names, rendered, contactSheetPath);
    }
    for (cairo_surface_t* s : rendered) cairo_surface_destroy(s);
    stats.ok = ok;
    return stats;
}

}  // namespace artgen
