// Medallions, shields and the santa hat.
#include "tools/artgen/TrophyArt.h"

#include "tools/artgen/Palette.h"
#include "tools/artgen/TileArt.h"

#include <cmath>

namespace artgen {

// Draws the trophy badges and the hat, and registers their recipes. medallion paints the coin on
// which the world, winner and question mark badges are built, while rankShield lays out its own
// outline, stars and number. These take their size from the canvas width; santaHat instead gets a
// centre, size and tilt, because the logo places it too. Nearly all measures are fractions of that
// size, so the shapes keep their proportions when it changes.
void TrophyArt::santaHat(ArtCanvas& c, double cx, double cy, double s, double tilt) {
    cairo_t* cr = c.cr();
    // From here to the restore, coordinates are relative to the centre and turned by tilt; without
    // the restore the caller's later drawing would be moved and turned as well.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    const Colour red = Colour::hex(0xD0262F), line = Colour::hex(0x5A1014);
    cairo_new_path(cr);
    cairo_move_to(cr, -s * 0.36, s * 0.22);
    cairo_curve_to(cr, -s * 0.3, -s * 0.2, -s * 0.05, -s * 0.4, s * 0.26, -s * 0.3);
    cairo_curve_to(cr, s * 0.3, -s * 0.1, s * 0.3, s * 0.05, s * 0.34, s * 0.22);
    cairo_close_path(cr);
    c.linear(0, -s * 0.4, 0, s * 0.22, red.lighter(0.15), red.darker(0.1));
    cairo_fill_preserve(cr);
    c.stroke(line, s * 0.025);
    // The brim follows the cone so that it hides the cone's lower edge at 0.22 s, and the bobble
    // comes last to cover the tip.
    c.roundedRect(-s * 0.42, s * 0.14, s * 0.84, s * 0.2, s * 0.1);
    c.fillPreserve(Palette::snow());
    c.stroke(Colour::hex(0xB9C3CF), s * 0.02);
    c.circle(s * 0.3, -s * 0.3, s * 0.1);
    c.fillPreserve(Palette::snow());
    c.stroke(Colour::hex(0xB9C3CF), s * 0.02);
    cairo_restore(cr);
}

namespace {

void medallion(ArtCanvas& c, const Colour& col) {
    // At 48 points r is 22.5. The dark disc sits 0.8 lower and ends at y 47.3, so its rim shows
    // under the coin without being cut off.
    const double s = c.width(), r = s / 2 - 1.5;
    c.circle(s / 2, s / 2 + 0.8, r);
    c.fill(col.darker(0.4));
    c.circle(s / 2, s / 2, r);
    c.radial(s * 0.4, s * 0.35, r * 1.3, col.lighter(0.25), col.darker(0.1));
    cairo_fill(c.cr());
    c.circle(s / 2, s / 2, r - s * 0.06);
    c.stroke(Colour{1, 1, 1, 0.75}, s * 0.04);
}

void worldBadge(ArtCanvas& c, const Colour& col) {
    medallion(c, col);
    const double s = c.width();
    // A small stack of tiles: the world's layers.
    c.diamond(s / 2, s * 0.6, s * 0.24, s * 0.12);
    c.fill(Colour{1, 1, 1, 0.55});
    // The brighter diamond overlaps the one beneath, spanning 0.34 s to 0.58 s against 0.48 s to
    // 0.72 s, so it must be drawn second.
    c.diamond(s / 2, s * 0.46, s * 0.24, s * 0.12);
    c.fill(Colour::hex(0xFFFFFF));
    c.circle(s / 2, s * 0.46, s * 0.045);
    c.fill(col.darker(0.3));
}

void rankShield(ArtCanvas& c, int rank, const std::string& word) {
    const double s = c.width();
    const Colour col = Palette::rank(word);
    cairo_t* cr = c.cr();
    // Only lays the path, so each call needs a fill before the next one replaces it. The inset
    // pulls the sides, top and point inwards but lowers the shoulders by just half as much.
    auto shield = [&](double inset) {
        cairo_new_path(cr);
        cairo_move_to(cr, s * 0.5, s * 0.04 + inset);
        cairo_line_to(cr, s * 0.92 - inset, s * 0.17 + inset * 0.5);
        cairo_curve_to(cr, s * 0.92 - inset, s * 0.62, s * 0.72, s * 0.84, s * 0.5, s * 0.96 - inset);
        cairo_curve_to(cr, s * 0.28, s * 0.84, s * 0.08 + inset, s * 0.62, s * 0.08 + inset, s * 0.17 + inset * 0.5);
        cairo_close_path(cr);
    };
    shield(0);
    c.fill(col.darker(0.45));
    // The smaller shield leaves a rim of the dark one visible, 2.2 points at the sides for a
    // 44-point badge.
    shield(s * 0.05);
    c.linear(0, 0, 0, s, col.lighter(0.22), col.darker(0.08));
    cairo_fill(cr);
    if (word == "santa") {
        // This white band reaches down to 0.24 s, which is why the stars of a santa badge sit at
        // 0.3 s instead of 0.24 s.
        c.roundedRect(s * 0.12, s * 0.1, s * 0.76, s * 0.14, s * 0.07);
        c.fill(Palette::snow());
    }
    // Stars above the number show the tier (one per five ranks).
    const int tier = (rank - 1) / 5 + 1;
    for (int i = 0; i < tier; ++i) {
        // Centres the row of stars. Rank 12 has tier 3, with stars at 0.37 s, 0.5 s and 0.63 s;
        // the division by 2.0 keeps the half steps that an even count needs, such as 0.435 s and
        // 0.565 s for tier 2.
        const double x = s * 0.5 + (i - (tier - 1) / 2.0) * s * 0.13;
        c.star(x, s * (word == "santa" ? 0.3 : 0.24), s * 0.06, s * 0.025, 5);
        // Gray badges get pale stars, the others gold ones.
        c.fill(word == "gray" ? Colour::hex(0xE4E6EA) : Palette::gold());
    }
    const std::string n = std::to_string(rank);
    // Ranks from 10 up use a smaller size so that two digits fit: 20.2 points instead of 23.8 on a
    // 44-point badge.
    c.text(n, s * 0.5, s * 0.58, n.size() > 1 ? s * 0.46 : s * 0.54, Colour::hex(0xFFFFFF), Align::Center, s * 0.035,
           col.darker(0.5));
}

}  // namespace

// Registers 190 textures: seven world badges, three single ones, and 20 ranks in each of nine
// colour words.
void TrophyArt::addAll(TextureList& out) {
    for (const char* w : {"blue", "orange", "aqua", "pink", "purple", "green", "red"}) {
        const Colour col = Palette::theme(w);
        // The colour is looked up now and copied into the lambda, whereas rankShield looks its
        // colour up when it draws.
        out.push_back({std::string("world-") + w, kBadgeSize, kBadgeSize, [col](ArtCanvas& c) { worldBadge(c, col); }});
    }
    out.push_back({"winner", kBadgeSize, kBadgeSize, [](ArtCanvas& c) {
                       const double s = c.width();
                       medallion(c, Colour::hex(0xE0A526));
                       c.diamond(s / 2, s * 0.58, s * 0.26, s * 0.13);
                       c.fill(Colour::hex(0xA8741A));
                       c.diamond(s / 2, s * 0.52, s * 0.26, s * 0.13);
                       // The gradient runs exactly from the top to the bottom corner of the upper
                       // diamond, 0.52 s minus and plus 0.13 s.
                       c.linear(0, s * 0.39, 0, s * 0.65, Colour::hex(0xFFF1B0), Colour::hex(0xF2C14E));
                       cairo_fill(c.cr());
                       c.star(s / 2, s * 0.3, s * 0.13, s * 0.055, 5);
                       c.fill(Colour::hex(0xFFFFFF));
                   }});
    out.push_back({"santa-hat", kHatSize, kHatSize, [](ArtCanvas& c) {
                       santaHat(c, c.width() / 2, c.height() * 0.56, c.width() * 0.95, -0.12);
                   }});
    out.push_back({"icon-questionmark", kBadgeSize, kBadgeSize, [](ArtCanvas& c) {
                       const double s = c.width();
                       medallion(c, Colour::hex(0x9A9EA8));
                       c.text("?", s / 2, s / 2, s * 0.6, Colour::hex(0xFFFFFF), Align::Center, s * 0.02,
                              Colour::hex(0xFFFFFF));
                   }});
    for (int rank = 1; rank <= 20; ++rank) {
        for (const std::string& word : Palette::rankWords()) {
            out.push_back({"rank-" + std::to_string(rank) + "-" + word, kRankSize, kRankSize,
                           [rank, word](ArtCanvas& c) { rankShield(c, rank, word); }});
        }
    }
}

}  // namespace artgen
