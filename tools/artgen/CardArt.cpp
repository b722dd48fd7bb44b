// Shop cards drawn per price.
#include "tools/artgen/CardArt.h"

#include "tools/artgen/ButtonArt.h"
#include "tools/artgen/IconArt.h"
#include "tools/artgen/Palette.h"

#include <set>

namespace artgen {

// Turns a price table into one texture recipe per distinct shop card. The table is flattened into
// cards, with repeats dropped by texture name, and each card is then stored inside a drawing
// callback that paints it when its recipe is rendered. The name is therefore both the key and the
// identity of a picture: whatever makes two cards look different has to be part of it. The video
// card can leave out its count because its picture shows only the reward.
std::string CardArt::Card::textureName() const {
    if (type == "pips-reward") return "pips-reward-" + std::to_string(pips);
    return type + "-" + std::to_string(count) + "x-" + std::to_string(pips);
}

// Walks the table column by column, so the cards come out grouped by shop table. Neighbouring
// columns often share prices: addtiles 5x costs 125 in the fourth column and again in the last,
// and gives one card.
std::vector<CardArt::Card> CardArt::allCards() {
    // Columns: the eight timed groups, then puzzle mode; 0 = not offered.
    struct Row { const char* type; int count; int prices[9]; };
    static const Row rows[] = {
        {"addtiles", 1, {15, 20, 0, 0, 0, 0, 0, 0, 30}},
        {"addtime", 1, {25, 40, 0, 0, 0, 0, 0, 0, 50}},
        {"collapse", 1, {75, 90, 0, 0, 0, 0, 0, 0, 150}},
        {"pips-reward", 0, {250, 375, 750, 1500, 3000, 3000, 4000, 5000, 1000}},
        {"addtiles", 5, {50, 75, 100, 125, 150, 150, 200, 200, 125}},
        {"addtime", 5, {100, 150, 200, 250, 300, 300, 400, 400, 250}},
        {"collapse", 5, {250, 375, 500, 625, 750, 750, 1000, 1000, 625}},
        {"addtiles", 10, {80, 120, 160, 200, 240, 240, 320, 320, 200}},
        {"addtime", 10, {150, 225, 300, 375, 450, 450, 600, 600, 375}},
        {"collapse", 10, {400, 600, 800, 1000, 1200, 1200, 1600, 1600, 1000}},
        {"addtiles", 20, {0, 0, 240, 300, 360, 360, 480, 480, 0}},
        {"addtime", 20, {0, 0, 500, 625, 750, 750, 1000, 1000, 0}},
        {"collapse", 20, {0, 0, 1200, 1500, 1800, 1800, 2400, 2400, 0}},
    };
    std::vector<Card> cards;
    std::set<std::string> seen;
    // The bound has to match the length of prices.
    for (int table = 0; table < 9; ++table) {
        for (const Row& r : rows) {
            if (r.prices[table] == 0) continue;
            Card card{r.type, r.count, r.prices[table]};
            if (seen.insert(card.textureName()).second) cards.push_back(card);
        }
    }
    return cards;
}

namespace {

void drawCard(ArtCanvas& c, const CardArt::Card& card) {
    const double w = CardArt::kDesignWidth, h = CardArt::kDesignHeight;
    // From here on all coordinates are in design units; 208 / 108 and 270 / 140 are both about
    // 1.93, so the picture keeps its proportions.
    cairo_scale(c.cr(), c.width() / w, c.height() / h);
    const bool video = card.type == "pips-reward";
    // Green and the play glyph are what the video card keeps, since no test below matches it.
    Colour accent = Colour::hex(0x22A55A);
    void (*glyph)(ArtCanvas&, double, double, double, const Colour&) = &IconArt::play;
    if (card.type == "addtiles") { accent = Colour::hex(0xEE8B2E); glyph = &IconArt::addLayer; }
    if (card.type == "addtime") { accent = Colour::hex(0x2F86D6); glyph = &IconArt::addTime; }
    if (card.type == "collapse") { accent = Colour::hex(0x8D5BC6); glyph = &IconArt::collapse; }

    c.roundedRect(2, 4, w - 4, h - 5, 12);
    c.fill(Colour{0, 0, 0, 0.22});
    c.roundedRect(2, 2, w - 4, h - 6, 12);
    c.fill(Colour::hex(0xFBFCFD));
    // Coloured head with the boost's picture.
    cairo_save(c.cr());
    // The clip gives the square-cornered head the card's rounded top; the restore drops it again
    // before the glyph and the texts.
    c.roundedRect(2, 2, w - 4, h - 6, 12);
    cairo_clip(c.cr());
    cairo_rectangle(c.cr(), 0, 0, w, h * 0.44);
    c.linear(0, 0, 0, h * 0.44, accent.lighter(0.12), accent.darker(0.08));
    cairo_fill(c.cr());
    cairo_restore(c.cr());
    glyph(c, w / 2, h * 0.22, h * 0.3, Colour::hex(0xFFFFFF));

    const Colour ink = Palette::ink();
    if (video) {
        c.text("+" + std::to_string(card.pips), w / 2, h * 0.56, 26, accent.darker(0.25));
        c.text("PIPS", w / 2, h * 0.68, 15, ink);
    } else {
        c.text(std::to_string(card.count) + "x", w / 2, h * 0.6, 34, ink, Align::Center, 0.5, ink);
    }
    // Price strip (or the call to watch) along the bottom.
    c.roundedRect(10, h * 0.77, w - 20, h * 0.15, 8);
    c.fill(video ? accent : Colour::hex(0x3A3F4B));
    const std::string label = video ? "WATCH" : std::to_string(card.pips) + " PIPS";
    // Longer labels shrink to stay on the strip: "750 PIPS" has 8 characters and gets 15, "1000
    // PIPS" has 9 and gets 13.
    c.text(label, w / 2, h * 0.845, label.size() > 8 ? 13 : 15, Colour::hex(0xFFFFFF));
}

}  // namespace

void CardArt::addAll(TextureList& out) {
    for (const Card& card : allCards()) {
        // Captured by copy, because the vector being looped over is gone once the loop ends.
        out.push_back({card.textureName(), kWidth, kHeight, [card](ArtCanvas& c) { drawCard(c, card); }});
    }
}

}  // namespace artgen
