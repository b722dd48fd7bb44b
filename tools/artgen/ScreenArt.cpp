// Panels, plates, timer and logos.
#include "tools/artgen/ScreenArt.h"

#include "tools/artgen/Palette.h"
#include "tools/artgen/TileArt.h"
#include "tools/artgen/TrophyArt.h"

#include <cmath>

namespace artgen {

namespace {

// The panel's nine-slice keeps the top quarter and the bottom five eighths
// fixed, so the rounded top sits in the first and the lip and shadow in the last.
void panel(ArtCanvas& c) {
    const double w = c.width(), h = c.height();
    c.shadowRoundedRect(8, 8, w - 16, h - 20, 20, 6, Colour{0, 0, 0, 0.35});
    // The gray shape lies 4 points lower than the light one painted over it, so only its bottom
    // strip stays visible as the lip. At height 96 the gray ends at y 86 and the light face at 82.
    c.roundedRect(8, 12, w - 16, h - 22, 20);
    c.fill(Colour::hex(0xC9CED6));
    c.roundedRect(8, 8, w - 16, h - 22, 20);
    c.fill(Colour::hex(0xF7F8FA));
    c.roundedRect(14, 14, w - 28, h - 34, 15);
    c.stroke(Colour::hex(0xE3E6EB), 2);
}

void plate(ArtCanvas& c) {
    const double w = c.width(), h = c.height();
    c.roundedRect(2, 2, w - 4, h - 4, 16);
    // The path has to survive the fill, because the stroke after it follows the same outline.
    c.fillPreserve(Colour{1, 1, 1, 0.88});
    c.stroke(Colour{1, 1, 1, 0.55}, 2);
}

void timerBar(ArtCanvas& c, const Colour& col) {
    // Top 8 points flat (the cap covers it), middle 16 stretch, rounded bottom.
    const double w = c.width(), h = c.height();
    // In the 64 x 48 texture the bar is 35.84 wide and its curve starts at y 30.08. The stretched
    // band ends at 8 + 16 = 24, so stretching does not distort the round end.
    const double x = w * 0.22, bw = w * 0.56;
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + bw, 0);
    cairo_line_to(cr, x + bw, h - bw / 2);
    // With y pointing down, the angles 0 to pi sweep from the right side through the bottom to the
    // left. cairo links the arc to the line before it with a short segment, which bridges the half
    // point taken off the radius.
    cairo_arc(cr, x + bw / 2, h - bw / 2, bw / 2 - 0.5, 0, M_PI);
    cairo_close_path(cr);
    c.linear(x, 0, x + bw, 0, col.lighter(0.25), col.darker(0.2));
    cairo_fill_preserve(cr);
    c.stroke(col.darker(0.45), 2.5);
    cairo_new_path(cr);
    cairo_move_to(cr, x + bw * 0.3, 0);
    cairo_line_to(cr, x + bw * 0.3, h - bw * 0.55);
    c.stroke(Colour{1, 1, 1, 0.45}, bw * 0.12);
}

void timerCap(ArtCanvas& c, const Colour& col) {
    // At 80 points r is 37. The dark disc sits 1.5 lower and ends at y 78.5, still inside the
    // texture. The discs after it go from large to small, so the colour remains only as a ring
    // between 0.78 r and 0.56 r.
    const double s = c.width(), r = s / 2 - 3;
    c.circle(s / 2, s / 2 + 1.5, r);
    c.fill(col.darker(0.5));
    c.circle(s / 2, s / 2, r);
    c.fill(Colour::hex(0xFBFCFD));
    c.circle(s / 2, s / 2, r * 0.78);
    c.fill(col);
    c.circle(s / 2, s / 2, r * 0.56);
    c.fill(Colour::hex(0xFBFCFD));
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), s / 2, s / 2);
    cairo_line_to(c.cr(), s / 2, s / 2 - r * 0.4);
    // The second move_to starts a separate line in the same path, so one stroke draws both hands.
    cairo_move_to(c.cr(), s / 2, s / 2);
    cairo_line_to(c.cr(), s / 2 + r * 0.28, s / 2 + r * 0.12);
    c.stroke(col.darker(0.3), s * 0.06);
}

}  // namespace

// Draws all tiles first and the letters in a second loop, because neighbouring tiles overlap and
// would otherwise cover parts of letters. Tile size follows w alone while letter size follows h,
// so a box of other proportions changes how the two fit. For w = 392 a step is 65.3 and a tile
// 70.6 wide, an overlap of about 5 points.
void ScreenArt::logo(ArtCanvas& c, double x, double y, double w, double h, bool christmas) {
    const char* letters[] = {"Q", "U", "I", "B", "L", "O"};
    const char* worlds[] = {"blue", "orange", "algae", "pink", "purple", "green"};
    const char* xmasWorlds[] = {"christmas", "green", "christmas", "green", "christmas", "green"};
    const double step = w / 6.0;
    const double k = step * 1.08 / TileArt::kWidth;  // tiles overlap a little
    for (int i = 0; i < 6; ++i) {
        const double tx = x + i * step + step / 2 - TileArt::kWidth * k / 2;
        // Even tiles move up and odd ones down by 4% of h; the letters below use the same offsets
        // so that each stays with its tile.
        const double ty = y + h * 0.62 - TileArt::kHeight * k / 2 + (i % 2 ? h * 0.04 : -h * 0.04);
        TileArt::drawFace(c, christmas ? xmasWorlds[i] : worlds[i], 0, tx, ty, k);
    }
    const Colour outline = Colour::hex(0x22252C);
    for (int i = 0; i < 6; ++i) {
        const double lx = x + i * step + step / 2;
        const double ly = y + h * 0.38 + (i % 2 ? h * 0.04 : -h * 0.04);
        // A translucent copy, shifted right and down, goes first as the shadow of the letter.
        c.text(letters[i], lx + h * 0.02, ly + h * 0.03, h * 0.66, Colour{0, 0, 0, 0.3}, Align::Center, h * 0.025,
               Colour{0, 0, 0, 0.3});
        c.text(letters[i], lx, ly, h * 0.66, Colour::hex(0xFFFFFF), Align::Center, h * 0.025, outline);
    }
    // Comes last so that the hat lies over the first letter; the negative tilt leans it to the
    // left.
    if (christmas) TrophyArt::santaHat(c, x + step * 0.6, y + h * 0.16, h * 0.34, -0.35);
}

void ScreenArt::addAll(TextureList& out) {
    out.push_back({"menu-bg-3scale", 720, 96, [](ArtCanvas& c) { panel(c); }});
    out.push_back({"rect-med", 144, 140, [](ArtCanvas& c) { plate(c); }});
    out.push_back({"hdr-gameover", 320, 64, [](ArtCanvas& c) {
                       const double w = c.width(), h = c.height();
                       c.roundedRect(4, 6, w - 8, h - 12, 12);
                       c.fill(Colour::hex(0xA11E21));
                       // The outline has the colour of the fill, which makes the letters heavier.
                       c.text("GAME OVER", w / 2, h / 2, 36, Colour::hex(0xFFFFFF), Align::Center, 0.6,
                              Colour::hex(0xFFFFFF));
                   }});
    // The lambdas below copy these colours, since they run after addAll has returned and a
    // reference would dangle.
    const Colour go = Colour::hex(0x35B86B), stop = Colour::hex(0xE0453A);
    out.push_back({"timer-btm", 64, 48, [go](ArtCanvas& c) { timerBar(c, go); }});
    out.push_back({"timer-btm-red", 64, 48, [stop](ArtCanvas& c) { timerBar(c, stop); }});
    out.push_back({"timer-top", 80, 80, [go](ArtCanvas& c) { timerCap(c, go); }});
    out.push_back({"timer-top-red", 80, 80, [stop](ArtCanvas& c) { timerCap(c, stop); }});
    out.push_back({"layer-logo", kLogoWidth, kLogoHeight,
                   [](ArtCanvas& c) { logo(c, 4, 6, c.width() - 8, c.height() - 10, false); }});
    out.push_back({"layer-logo-christmas", kLogoWidth, kLogoHeight,
                   [](ArtCanvas& c) { logo(c, 4, 6, c.width() - 8, c.height() - 10, true); }});
}

}  // namespace artgen
