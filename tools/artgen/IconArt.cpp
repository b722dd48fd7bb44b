// Vector pictograms and hint hands.
#include "tools/artgen/IconArt.h"

#include "tools/artgen/Palette.h"

#include <cmath>

namespace artgen {

namespace {
// Paints pictograms and hint hands as vector shapes, and registers the boost icons and hands as
// textures. Every measure is a fraction of the requested size around a given centre, so one
// drawing serves any resolution. The plain glyphs share one signature, which lets callers keep
// them in tables as function pointers. Where a drawing moves, turns or mirrors the coordinate
// system, it saves and restores the context, so the caller's transform is unchanged afterwards.
// Paths built by hand start with a new path, so that points left over from earlier drawing cannot
// join them.
void arrowHead(ArtCanvas& c, double x, double y, double angle, double len, const Colour& col) {
    // The back corners lie 144 degrees to either side of the direction. For angle 0 the tip is
    // 0.35 len ahead of (x, y) and the corners 0.81 len behind and 0.59 len to each side, so the
    // given point lies inside the head.
    const double a1 = angle + M_PI * 0.8, a2 = angle - M_PI * 0.8;
    c.polygon({{x + std::cos(angle) * len * 0.35, y + std::sin(angle) * len * 0.35},
               {x + std::cos(a1) * len, y + std::sin(a1) * len},
               {x + std::cos(a2) * len, y + std::sin(a2) * len}});
    c.fill(col);
}
}  // namespace

void IconArt::close(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    const double d = s * 0.3;
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), cx - d, cy - d);
    cairo_line_to(c.cr(), cx + d, cy + d);
    cairo_move_to(c.cr(), cx + d, cy - d);
    cairo_line_to(c.cr(), cx - d, cy + d);
    c.stroke(col, s * 0.16);
}

void IconArt::pause(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    const double w = s * 0.2, h = s * 0.62;
    // The bars run from -0.24 to -0.04 and from 0.04 to 0.24 of the size, which centres the gap
    // between them on cx.
    c.roundedRect(cx - s * 0.24, cy - h / 2, w, h, w * 0.3);
    c.fill(col);
    c.roundedRect(cx + s * 0.04, cy - h / 2, w, h, w * 0.3);
    c.fill(col);
}

void IconArt::restart(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    const double r = s * 0.3;
    cairo_new_path(c.cr());
    // Sweeps 324 degrees, from -63 to 261, and leaves a 36 degree opening near the top.
    cairo_arc(c.cr(), cx, cy, r, -M_PI * 0.35, M_PI * 1.45);
    c.stroke(col, s * 0.13);
    // Repeats the arc's start angle; change both together or the head comes off the ring.
    const double a = -M_PI * 0.35;
    arrowHead(c, cx + r * std::cos(a), cy + r * std::sin(a), a + M_PI / 2, s * 0.22, col);
}

void IconArt::hand(ArtCanvas& c, double cx, double cy, double s, const Colour& col, bool left) {
    // An open palm; the thumb sits on the side of the hand it names.
    cairo_save(c.cr());
    cairo_translate(c.cr(), cx, cy);
    // Mirrored after the origin has moved to the centre, so the hand flips in place.
    if (!left) cairo_scale(c.cr(), -1, 1);
    c.roundedRect(-s * 0.2, -s * 0.02, s * 0.4, s * 0.34, s * 0.1);
    c.fill(col);
    const double fw = s * 0.085;
    const double xs[] = {-0.17, -0.06, 0.05, 0.16};
    const double tops[] = {-0.26, -0.34, -0.33, -0.24};
    for (int i = 0; i < 4; ++i) {
        // Each finger is 0.36 long and ends at least 0.04 below the palm's top edge at -0.02, so
        // no gap shows between them.
        c.roundedRect(s * xs[i] - fw / 2, s * tops[i], fw, s * 0.36, fw / 2);
        c.fill(col);
    }
    // Thumb on the right of a left hand seen from its back.
    cairo_save(c.cr());
    cairo_translate(c.cr(), s * 0.2, s * 0.1);
    cairo_rotate(c.cr(), -0.7);
    c.roundedRect(-fw / 2, -s * 0.22, fw, s * 0.28, fw / 2);
    c.fill(col);
    cairo_restore(c.cr());
    cairo_restore(c.cr());
}

void IconArt::help(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    c.text("?", cx, cy, s * 0.95, col, Align::Center, s * 0.035, col);
}

void IconArt::share(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    const double r = s * 0.1;
    const double ax = cx + s * 0.2, ay = cy - s * 0.22, bx = cx - s * 0.2, by = cy, dx = cx + s * 0.2, dy = cy + s * 0.22;
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), ax, ay);
    cairo_line_to(c.cr(), bx, by);
    cairo_line_to(c.cr(), dx, dy);
    c.stroke(col, s * 0.07);
    // The discs come after the lines and cover their ends.
    for (auto [x, y] : {std::pair{ax, ay}, std::pair{bx, by}, std::pair{dx, dy}}) {
        c.circle(x, y, r);
        c.fill(col);
    }
}

void IconArt::upgrades(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    // A stack of boosts with an upward arrow: more boosts.
    c.polygon({{cx, cy - s * 0.36}, {cx + s * 0.26, cy - s * 0.08}, {cx + s * 0.1, cy - s * 0.08},
               {cx + s * 0.1, cy + s * 0.12}, {cx - s * 0.1, cy + s * 0.12}, {cx - s * 0.1, cy - s * 0.08},
               {cx - s * 0.26, cy - s * 0.08}});
    c.fill(col);
    c.roundedRect(cx - s * 0.28, cy + s * 0.18, s * 0.56, s * 0.1, s * 0.04);
    c.fill(col);
    c.roundedRect(cx - s * 0.28, cy + s * 0.31, s * 0.56, s * 0.07, s * 0.03);
    // Multiplies the alpha instead of replacing it, so a half-transparent colour becomes 0.35 here
    // and not a more solid 0.7.
    c.fill(col.withAlpha(col.a * 0.7));
}

void IconArt::trophy(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    cairo_t* cr = c.cr();
    // Cup
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.24, cy - s * 0.32);
    cairo_line_to(cr, cx + s * 0.24, cy - s * 0.32);
    cairo_curve_to(cr, cx + s * 0.24, cy + s * 0.02, cx + s * 0.12, cy + s * 0.1, cx, cy + s * 0.1);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.1, cx - s * 0.24, cy + s * 0.02, cx - s * 0.24, cy - s * 0.32);
    cairo_close_path(cr);
    c.fill(col);
    // Handles
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // Full rings centred just outside the rim; their inner part merges with the cup, which has
        // the same colour.
        cairo_arc(cr, cx + side * s * 0.26, cy - s * 0.17, s * 0.1, 0, 2 * M_PI);
        c.stroke(col, s * 0.05);
    }
    // Stem and base
    c.roundedRect(cx - s * 0.045, cy + s * 0.08, s * 0.09, s * 0.16, 0);
    c.fill(col);
    c.roundedRect(cx - s * 0.19, cy + s * 0.24, s * 0.38, s * 0.1, s * 0.03);
    c.fill(col);
}

void IconArt::credits(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    // A pair of music notes: the people behind the game and its music.
    cairo_t* cr = c.cr();
    const double x1 = cx - s * 0.16, x2 = cx + s * 0.2, top = cy - s * 0.32, bottom1 = cy + s * 0.2, bottom2 = cy + s * 0.12;
    cairo_new_path(cr);
    // The stems stand 0.07 to the right of the note heads' centres, inside their radius of 0.1, so
    // they stay attached.
    cairo_move_to(cr, x1 + s * 0.07, bottom1);
    cairo_line_to(cr, x1 + s * 0.07, top + s * 0.08);
    cairo_line_to(cr, x2 + s * 0.07, top);
    cairo_line_to(cr, x2 + s * 0.07, bottom2);
    c.stroke(col, s * 0.06);
    c.polygon({{x1 + s * 0.07, top + s * 0.08}, {x2 + s * 0.07, top}, {x2 + s * 0.07, top + s * 0.1}, {x1 + s * 0.07, top + s * 0.18}});
    c.fill(col);
    for (auto [x, y] : {std::pair{x1, bottom1}, std::pair{x2, bottom2}}) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.0, 0.75);
        c.circle(0, 0, s * 0.1);
        // Cairo transforms points as they are added to the path, so the head stays an ellipse
        // after the restore.
        cairo_restore(cr);
        c.fill(col);
    }
}

void IconArt::rate(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    c.star(cx, cy + s * 0.03, s * 0.38, s * 0.16, 5);
    c.fill(col);
}

void IconArt::addTime(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    // A stopwatch.
    const double r = s * 0.3;
    // Lowered to make room for the button on top: the drawing then reaches from -0.40 to about
    // 0.40 of the size around cy.
    const double y = cy + s * 0.06;
    c.circle(cx, y, r);
    c.stroke(col, s * 0.09);
    c.roundedRect(cx - s * 0.08, y - r - s * 0.16, s * 0.16, s * 0.08, s * 0.02);
    c.fill(col);
    // The neck overlaps both the button and the ring's stroke, which would otherwise be separated
    // by a gap.
    c.roundedRect(cx - s * 0.03, y - r - s * 0.1, s * 0.06, s * 0.08, 0);
    c.fill(col);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), cx, y);
    cairo_line_to(c.cr(), cx, y - r * 0.62);
    cairo_move_to(c.cr(), cx, y);
    cairo_line_to(c.cr(), cx + r * 0.45, y + r * 0.1);
    c.stroke(col, s * 0.07);
}

void IconArt::addMoves(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    // "+1": one more move.
    c.text("+1", cx, cy, s * 0.62, col, Align::Center, s * 0.03, col);
}

void IconArt::collapse(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    // Four arrows pulling inward.
    for (int i = 0; i < 4; ++i) {
        // The arrows lie on the diagonals, at 45, 135, 225 and 315 degrees.
        const double a = i * M_PI / 2 + M_PI / 4;
        const double far = s * 0.4, near = s * 0.13;
        const double fx = cx + std::cos(a) * far, fy = cy + std::sin(a) * far;
        const double nx = cx + std::cos(a) * near, ny = cy + std::sin(a) * near;
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), fx, fy);
        // The shaft stops 0.21 from the centre, inside the arrow head, whose back edge is at about
        // 0.24, so it never shows beyond the tip.
        cairo_line_to(c.cr(), nx + std::cos(a) * s * 0.08, ny + std::sin(a) * s * 0.08);
        c.stroke(col, s * 0.08);
        arrowHead(c, nx, ny, a + M_PI, s * 0.14, col);
    }
}

void IconArt::addLayer(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    // Two stacked tiles and a plus.
    const double hw = s * 0.3, hh = s * 0.15;
    // The fainter lower tile is painted first so that the solid one lies on top of it.
    c.diamond(cx - s * 0.06, cy + s * 0.14, hw, hh);
    c.fill(col.withAlpha(col.a * 0.6));
    c.diamond(cx - s * 0.06, cy - s * 0.02, hw, hh);
    c.fill(col);
    const double px = cx + s * 0.27, py = cy - s * 0.24, l = s * 0.13;
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), px - l, py);
    cairo_line_to(c.cr(), px + l, py);
    cairo_move_to(c.cr(), px, py - l);
    cairo_line_to(c.cr(), px, py + l);
    c.stroke(col, s * 0.08);
}

void IconArt::play(ArtCanvas& c, double cx, double cy, double s, const Colour& col) {
    // Reaches further right than left because a triangle's weight is near its flat side; its
    // centroid is within 0.03 of the centre.
    c.polygon({{cx - s * 0.18, cy - s * 0.26}, {cx + s * 0.28, cy}, {cx - s * 0.18, cy + s * 0.26}});
    c.fill(col);
}

// Takes a radius, unlike the glyphs, which take the side of their square.
void IconArt::plusBadge(ArtCanvas& c, double cx, double cy, double r, const Colour& fill, const Colour& mark) {
    c.circle(cx, cy, r);
    c.fill(fill);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), cx - r * 0.5, cy);
    cairo_line_to(c.cr(), cx + r * 0.5, cy);
    cairo_move_to(c.cr(), cx, cy - r * 0.5);
    cairo_line_to(c.cr(), cx, cy + r * 0.5);
    c.stroke(mark, r * 0.32);
}

void IconArt::pointingHand(ArtCanvas& c, double tipX, double tipY, double s, double angle, const Colour& cuff,
                           bool furCuff, bool mirror) {
    // Drawn pointing down (+y) in local units with the fingertip at the origin, then rotated.
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, tipX, tipY);
    cairo_rotate(cr, angle);
    // 100 local units equal s. The mirroring acts before the rotation, so it swaps the thumb's
    // side but leaves the pointing direction alone.
    cairo_scale(cr, (mirror ? -s : s) / 100.0, s / 100.0);
    const Colour glove = Colour::hex(0xFFFFFF), line = Colour::hex(0x2A2D34), shade = Colour::hex(0xD9DEE6);
    // Fills and outlines one piece at a time, so each later piece hides the outlines beneath it.
    // The order of the calls below is what makes the glove look layered.
    auto part = [&](double x, double y, double w, double h, double r) {
        c.roundedRect(x, y, w, h, r);
        c.fillPreserve(glove);
        c.stroke(line, 4.5);
    };
    // Cuff at the wrist (top), thumb, palm, the three curled fingers and the index finger down to the tip.
    c.roundedRect(-6, -104, 56, 24, 7);
    c.fillPreserve(cuff);
    c.stroke(line, 4.5);
    if (furCuff) {
        c.roundedRect(-10, -88, 64, 14, 7);
        c.fillPreserve(Palette::snow());
        c.stroke(line, 3.5);
    }
    // The thumb comes before the palm, which then covers its root.
    cairo_save(cr);
    cairo_translate(cr, -9, -62);
    cairo_rotate(cr, 0.4);
    part(-9, -14, 18, 38, 9);
    cairo_restore(cr);
    part(-14, -80, 66, 46, 16);
    part(10, -46, 17, 22, 8);
    part(25, -48, 16, 22, 8);
    part(39, -50, 14, 22, 7);
    // Centred on x = 0 and ending at y = 1, so the fingertip meets the requested point; drawn last
    // of the pieces to lie in front.
    part(-11, -56, 22, 57, 11);
    // A crease across the back of the glove for depth.
    cairo_new_path(cr);
    cairo_move_to(cr, 4, -66);
    cairo_line_to(cr, 34, -66);
    c.stroke(shade, 4);
    cairo_restore(cr);
}

namespace {

void badMark(ArtCanvas& c, double cx, double cy, double r) {
    c.circle(cx, cy, r);
    c.fillPreserve(Colour::hex(0xE0342F));
    c.stroke(Colour::hex(0xFFFFFF), r * 0.16);
    // The cross's arms reach about 0.57 r from the centre, well inside the disc.
    IconArt::close(c, cx, cy, r * 1.35, Colour::hex(0xFFFFFF));
}

}  // namespace

void IconArt::addAll(TextureList& out) {
    constexpr double kIcon = 72;
    using Glyph = void (*)(ArtCanvas&, double, double, double, const Colour&);
    const std::pair<const char*, Glyph> icons[] = {
        {"boost_addlayer_icon", &IconArt::addLayer},
        {"boost_addtime_icon", &IconArt::addTime},
        {"boost_collapse_icon", &IconArt::collapse},
    };
    for (const auto& [name, glyph] : icons) {
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        Glyph g = glyph;
        out.push_back({name, kIcon, kIcon, [g](ArtCanvas& c) { g(c, kIcon / 2, kIcon / 2, kIcon * 0.95, Palette::ink()); }});
        out.push_back({std::string(name) + "_white", kIcon, kIcon,
                       [g](ArtCanvas& c) { g(c, kIcon / 2, kIcon / 2, kIcon * 0.95, Colour::hex(0xFFFFFF)); }});
    }

    constexpr double kHand = 96;
    for (const char* mode : {"blue", "christmas"}) {
        const bool xmas = std::string(mode) == "christmas";
        const Colour cuff = xmas ? Colour::hex(0xC8262F) : Palette::theme("blue");
        // Tapping hand: fingertip at a quarter of the width on the bottom edge, where the tile centre goes.
        out.push_back({std::string("hand-touch-") + mode, kHand, kHand, [cuff, xmas](ArtCanvas& c) {
                           // The inset of 3 keeps the rounded fingertip and its outline from being
                           // cut off at the bottom edge.
                           IconArt::pointingHand(c, kHand * 0.25, kHand - 3, kHand * 0.86, 0, cuff, xmas);
                       }});
        out.push_back({std::string("hand-touch-bad-") + mode, kHand, kHand, [cuff, xmas](ArtCanvas& c) {
                           // The same hand as above, with the badge painted over it afterwards;
                           // keep both calls alike so that the two textures line up.
                           IconArt::pointingHand(c, kHand * 0.25, kHand - 3, kHand * 0.86, 0, cuff, xmas);
                           badMark(c, kHand * 0.72, kHand * 0.3, kHand * 0.2);
                       }});
        // Pointing hand: finger to the right, at the upper part so it meets the boost's middle.
        out.push_back({std::string("hand-arrow-") + mode, kHand, kHand, [cuff, xmas](ArtCanvas& c) {
                           // A turn of -90 degrees makes the finger point right. Mirroring puts
                           // the palm below the finger, down to about 72 of 96; without it the
                           // palm would rise about 14 above the top edge and be cut off.
                           IconArt::pointingHand(c, kHand - 3, kHand * 0.3, kHand * 0.86, -M_PI / 2, cuff, xmas, true);
                       }});
    }
}

}  // namespace artgen
