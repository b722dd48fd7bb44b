// Tile faces, dots and board backgrounds.
#include "tools/artgen/TileArt.h"

#include "tools/artgen/Palette.h"

#include <cmath>

namespace artgen {

namespace {

// Draws tile faces, dots and backgrounds and registers a recipe for each. faceColour picks the
// base colour, and drawFace derives the sides, the lit top and the rims from it. drawFace and
// drawDot take their position and size as arguments, which lets the logo and the splash reuse
// them, while drawBackground fills its whole canvas. Later shapes cover earlier ones, so the order
// of the drawing steps matters. addAll only stores lambdas; they draw when a recipe is run.
Colour faceColour(const std::string& world, int shade) {
    // white is not in the palette table and would come out gray; its shade is ignored.
    if (world == "white") return Colour::hex(0xF4F6F9);
    Colour base = Palette::tile(world);
    if (shade == 1) return base.darker(0.24).desaturated(0.05);
    if (shade == 2) return base.darker(0.42).desaturated(0.18);
    return base;
}

// Snow lying on the upper corner of a christmas face, with a scalloped rim;
// clipped to the face so it follows the edges.
void snowCap(ArtCanvas& c, double cx, double cy, double hw, double hh, const Colour& snow) {
    cairo_t* cr = c.cr();
    const double top = cy - hh;
    const double depth = hh * 0.5;
    const double reach = hw * 0.6;
    // The clip can only shrink, so the save and restore pair is what lets later drawing reach
    // beyond the diamond again.
    cairo_save(cr);
    c.diamond(cx, cy, hw, hh);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The straight upper edge lies 2 points above the corner, outside the diamond, where the clip
    // removes it.
    cairo_move_to(cr, cx - reach, top - 2);
    cairo_line_to(cr, cx + reach, top - 2);
    const int bumps = 6;
    for (int i = 0; i < bumps; ++i) {
        // The scallops run from right to left because the line above ended on the right; each x1
        // is the x0 of the next one.
        const double x0 = cx + reach - (2 * reach) * i / bumps;
        const double x1 = cx + reach - (2 * reach) * (i + 1) / bumps;
        // The rim hangs lowest near the centre: the factor on depth is about 0.76 for the two
        // middle scallops, 0.675 for the next and 0.59 for the outer ones.
        const double rim = top + depth * (0.55 + 0.25 * (1 - std::abs((x0 + x1) / 2 - cx) / reach));
        cairo_curve_to(cr, x0, rim + depth * 0.28, x1, rim + depth * 0.28, x1, rim);
    }
    cairo_close_path(cr);
    c.fill(snow);
    cairo_restore(cr);
}

}  // namespace

void TileArt::drawFace(ArtCanvas& c, const std::string& world, int shade, double ox, double oy, double k) {
    const Colour face = faceColour(world, shade);
    // The sides start from the already shaded face, so a darker shade darkens the whole slab. The
    // right side is darker than the left, as if lit from the left.
    const Colour left = world == "white" ? Colour::hex(0xC5CBD4) : face.darker(0.30);
    const Colour right = world == "white" ? Colour::hex(0xA9B0BB) : face.darker(0.45);
    const double cx = ox + kFaceCenterX * k, cy = oy + kFaceCenterY * k;
    // The half sizes are trimmed in the diamond's 2:1 ratio to leave room for the outline, half of
    // which falls outside the path. At k = 1 they are 86.8 and 43.4.
    const double hw = (kFaceHalfWidth - 1.2) * k, hh = (kFaceHalfHeight - 0.6) * k, e = kEdge * k;

    // The two visible sides of the slab, then the lit top face over them.
    c.polygon({{cx - hw, cy}, {cx, cy + hh}, {cx, cy + hh + e}, {cx - hw, cy + e}});
    c.fillPreserve(left);
    // Stroking each side in its own fill colour covers the hairline that antialiasing would leave
    // along the shared edge.
    c.stroke(left, 1.6 * k);
    c.polygon({{cx, cy + hh}, {cx + hw, cy}, {cx + hw, cy + e}, {cx, cy + hh + e}});
    c.fillPreserve(right);
    c.stroke(right, 1.6 * k);

    c.diamond(cx, cy, hw, hh);
    c.linear(cx, cy - hh, cx, cy + hh, face.lighter(world == "white" ? 0.5 : 0.16),
             face.darker(world == "white" ? 0.03 : 0.04));
    // The path is kept for the outline, which gets a gradient of its own before cairo_stroke
    // consumes the path.
    cairo_fill_preserve(c.cr());
    c.linear(cx, cy - hh, cx, cy + hh, face.lighter(0.1), face.darker(0.04));
    cairo_set_line_width(c.cr(), 1.6 * k);
    cairo_stroke(c.cr());

    if (world == "christmas") {
        // The snow darkens with the tile: by 0.18 at shade 1 and 0.36 at shade 2.
        snowCap(c, cx, cy, hw, hh, shade == 0 ? Palette::snow() : Palette::snow().darker(0.18 * shade));
    }

    // Light catching the upper rims, a faint shade along the lower ones.
    const double in = 4.5 * k;
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // The ends move in 2.2 times as far as the corner does, because the diamond is twice as wide
    // as high; that keeps the line nearly parallel to the rim.
    cairo_move_to(cr, cx - hw + in * 2.2, cy);
    cairo_line_to(cr, cx, cy - hh + in);
    cairo_line_to(cr, cx + hw - in * 2.2, cy);
    c.stroke(Colour{1, 1, 1, world == "white" ? 0.9 : 0.42}, 1.6 * k);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - hw + in * 2.2, cy);
    cairo_line_to(cr, cx, cy + hh - in);
    cairo_line_to(cr, cx + hw - in * 2.2, cy);
    c.stroke(face.darker(0.25).withAlpha(0.35), 1.2 * k);
}

void TileArt::drawDot(ArtCanvas& c, const std::string& world, double cx, double cy, double r) {
    const Colour fill = Palette::dot(world);
    c.circle(cx, cy, r);
    c.radial(cx - r * 0.3, cy - r * 0.35, r * 1.3, fill.lighter(0.22), fill.darker(0.08));
    cairo_fill(c.cr());
    // The ring's inset and width are fixed points and do not scale with r. Its outer edge lies at
    // r - 0.8 + 0.85, just over the rim of the disc, and on small dots it takes up a larger share.
    c.circle(cx, cy, r - 0.8);
    c.stroke(Colour{1, 1, 1, 0.92}, 1.7);
    if (world == "christmas") {
        c.circle(cx, cy, r * 0.32);
        c.fill(Palette::gold());
    }
}

namespace {

void drawBackground(ArtCanvas& c, const std::string& world) {
    const double w = c.width(), h = c.height();
    const Colour bg = Palette::background(world);
    cairo_rectangle(c.cr(), 0, 0, w, h);
    c.fill(bg);
    // A faint isometric lattice whose period divides the texture, so it tiles seamlessly.
    cairo_t* cr = c.cr();
    const Colour line = bg.lighter(0.10);
    for (int k = -2; k <= 2; ++k) {
        cairo_new_path(cr);
        // Each line drops or climbs w / 2 across the texture, and lines of one family are h / 2
        // apart. With w equal to h, a line leaves the right edge at the height where the next one
        // enters on the left; at 64 points it goes from y 0 to 32. A texture that is not square
        // would break the match.
        cairo_move_to(cr, 0, k * h / 2);
        cairo_line_to(cr, w, k * h / 2 + w / 2);
        cairo_move_to(cr, 0, k * h / 2 + w / 2);
        cairo_line_to(cr, w, k * h / 2);
        c.stroke(line, 1.0);
    }
    // Lattice crossings: the corners and edge midpoints of the left and right borders, and two inside.
    const double crossings[][2] = {{0, 0}, {w, 0}, {0, h / 2}, {w, h / 2}, {0, h}, {w, h}, {w / 2, h / 4}, {w / 2, 3 * h / 4}};
    // A dot on a border is cut by the edge, and its twin on the opposite border supplies the rest
    // when the texture repeats.
    for (const auto& p : crossings) {
        c.circle(p[0], p[1], 1.6);
        c.fill(bg.lighter(0.18));
    }
    if (world == "christmas") {
        // Snowflakes at fixed spots, each drawn with its wrapped copies.
        const double flakes[][3] = {{12, 20, 1.6}, {40, 9, 1.1}, {52, 44, 1.8}, {22, 52, 1.2}, {33, 31, 0.9}};
        for (const auto& f : flakes) {
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    // For a flake that crosses an edge, the copy one full width or height away
                    // brings the cut part back in on the other side.
                    c.circle(f[0] + dx * w, f[1] + dy * h, f[2]);
                    c.fill(Colour{1, 1, 1, 0.45});
                }
            }
        }
    }
}

}  // namespace

// Registers 46 textures: three shades and a dot for each of the nine worlds, the white face, and
// nine backgrounds.
void TileArt::addAll(TextureList& out) {
    const char* shades[] = {"", "-dark", "-darkdark"};
    for (const std::string& world : Palette::tileWorlds()) {
        for (int s = 0; s < 3; ++s) {
            // The index s selects both the name suffix and the shade, so the order of shades must
            // match the numbers faceColour tests. The lambda copies world and s because the loop
            // has moved on by the time it runs.
            out.push_back({"tile-" + world + shades[s], kWidth, kHeight,
                           [world, s](ArtCanvas& c) { drawFace(c, world, s); }});
        }
        out.push_back({"tile-dot-" + world, kDotSize, kDotSize, [world](ArtCanvas& c) {
                           drawDot(c, world, kDotSize / 2, kDotSize / 2, kDotSize / 2 - 1.2);
                       }});
    }
    out.push_back({"tile-white", kWidth, kHeight, [](ArtCanvas& c) { drawFace(c, "white", 0); }});

    const std::pair<const char*, const char*> backgrounds[] = {
        {"layer-bg-tile", ""},          {"layer-bg-tile-blue", "blue"},   {"layer-bg-tile-orange", "orange"},
        {"layer-bg-tile-algae", "algae"}, {"layer-bg-tile-pink", "pink"}, {"layer-bg-tile-purple", "purple"},
        {"layer-bg-tile-green", "green"}, {"layer-bg-tile-red", "red"},   {"layer-bg-tile-christmas", "christmas"}};
    for (const auto& [name, world] : backgrounds) {
        // Gives the lambda a string of its own to capture in place of the structured binding.
        const std::string w = world;
        out.push_back({name, 64, 64, [w](ArtCanvas& c) { drawBackground(c, w); }});
    }
}

}  // namespace artgen
