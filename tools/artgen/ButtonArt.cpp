// Button faces and the icon buttons of the HUD, start screen, boosts and links.
#include "tools/artgen/ButtonArt.h"

#include "tools/artgen/IconArt.h"
#include "tools/artgen/Palette.h"

#include <cmath>

namespace artgen {

// Draws button faces and registers the recipes that use them. addAll appends one recipe for each
// combination of button, theme and state, and its closure runs later, when the texture is
// rendered. The closures go through face, directly or by way of templateFace and boostFace, then
// add an icon through a Glyph pointer, a caption, or both. Because they outlive addAll, they
// capture colours, glyphs and strings by value; a reference to a loop variable would dangle.
void ButtonArt::face(ArtCanvas& c, double x, double y, double w, double h, double r, const Colour& body,
                     bool pressed) {
    // A face 50 high gets a lip of 4 and, when pressed, drops by 2.4; one 20 high would get 1.6
    // and is raised to 2.
    const double lip = std::max(2.0, h * 0.08);
    const double drop = pressed ? lip * 0.6 : 0;
    // Lip (the button's side), then the face on top of it.
    c.roundedRect(x, y + lip, w, h - lip, r);
    c.fill(body.darker(0.35));
    // The face is shorter than the button by the lip, so the side shows below it. Pressing covers
    // 60% of that strip and leaves the outer bounds unchanged.
    c.roundedRect(x, y + drop, w, h - lip, r);
    const Colour top = pressed ? body.darker(0.12) : body.lighter(0.12);
    const Colour bottom = pressed ? body.darker(0.2) : body.darker(0.04);
    c.linear(0, y + drop, 0, y + drop + h - lip, top, bottom);
    // Filled through cairo directly, as the canvas's own fill takes a single colour and would
    // replace the gradient.
    cairo_fill(c.cr());
    if (!pressed) {
        // Light catching the upper rim.
        c.roundedRect(x + r * 0.5, y + 1.2, w - r, std::max(1.0, h * 0.05), h * 0.03);
        // White at 28% opacity, so the body colour shows through the highlight.
        c.fill(Colour{1, 1, 1, 0.28});
    }
}

namespace {

using Glyph = void (*)(ArtCanvas&, double, double, double, const Colour&);

void helpGlyph(ArtCanvas& c, double x, double y, double s, const Colour& col) { IconArt::help(c, x, y, s, col); }
// hand takes an extra flag for the side, which the Glyph signature has no room for, so each side
// gets its own wrapper that can be stored in the button table.
void leftHand(ArtCanvas& c, double x, double y, double s, const Colour& col) { IconArt::hand(c, x, y, s, col, true); }
void rightHand(ArtCanvas& c, double x, double y, double s, const Colour& col) { IconArt::hand(c, x, y, s, col, false); }

void templateFace(ArtCanvas& c, const Colour& body) {
    // The radius follows narrow templates and stops at 11: a width of 84 gives 10.92, while 97
    // would give 12.61 and is capped.
    const double r = std::min(11.0, c.width() * 0.13);
    ButtonArt::face(c, 0.5, 0.5, c.width() - 1, c.height() - 1, r, body, false);
}

void boostFace(ArtCanvas& c, Glyph g, const Colour& accent, int state) {
    // state: 0 up, 1 pressed, 2 disabled
    const double w = c.width(), h = c.height();
    const Colour body = state == 2 ? Colour::hex(0xC3C7CE) : (state == 1 ? Colour::hex(0xE4E8EE) : Colour::hex(0xFAFBFD));
    // The shadow reaches the bottom edge of the texture, while the button drawn over it ends 4
    // points higher, which leaves a dark rim below.
    c.roundedRect(3, 6, w - 6, h - 6, 24);
    c.fill(Colour{0, 0, 0, 0.25});
    ButtonArt::face(c, 2, 2, w - 4, h - 6, 22, body, state == 1);
    // Moves the disc and the icon down together, so that they follow the pressed face.
    const double drop = state == 1 ? 4 : 0;
    const Colour ring = state == 2 ? Colour::hex(0xA4A9B1) : accent;
    c.circle(w / 2, (h - 10) / 2 + 2 + drop, std::min(w, h) * 0.36);
    c.fill(ring);
    // The disc has a diameter of 0.72 of the shorter side and the icon a size of 0.55, so a
    // coloured ring stays visible around it.
    g(c, w / 2, (h - 10) / 2 + 2 + drop, std::min(w, h) * 0.55, state == 2 ? Colour::hex(0xE3E6EA) : Colour::hex(0xFFFFFF));
}

}  // namespace

void ButtonArt::addAll(TextureList& out) {
    // Stretchable text-button templates, per colour theme and size class.
    struct Size { const char* suffix; double baseWidth; double height; };
    // The templates are made at a quarter of these widths, rounded: 334 gives 83.5 and so 84, 388
    // gives 97 and 568 gives 142. The height is not reduced.
    const Size sizes[] = {{"", 334, kTemplateHeight}, {"-md", 388, kTemplateLargeHeight}, {"-lg", 568, kTemplateLargeHeight}};
    for (const std::string& theme : Palette::themes()) {
        for (const Size& s : sizes) {
            const Colour body = Palette::theme(theme);
            out.push_back({"btn-template-" + theme + s.suffix, std::round(s.baseWidth / 4), s.height,
                           [body](ArtCanvas& c) { templateFace(c, body); }});
        }
    }
    // One disabled template serves all themes, in the smallest size class only.
    out.push_back({"btn-template-disabled", std::round(334.0 / 4), kTemplateHeight,
                   [](ArtCanvas& c) { templateFace(c, Colour::hex(0xC9CCD2)); }});

    // The HUD's top row.
    const std::pair<const char*, Glyph> hud[] = {
        {"btn-menu-quit-sm-", &IconArt::close},      {"btn-menu-pause-", &IconArt::pause},
        {"btn-menu-restart-sm-", &IconArt::restart}, {"btn-menu-lefthand-", &leftHand},
        {"btn-menu-righthand-", &rightHand},         {"btn-menu-help-", &helpGlyph}};
    for (const auto& [prefix, glyph] : hud) {
        for (const std::string& theme : Palette::themes()) {
            for (bool on : {false, true}) {
                const Colour body = Palette::theme(theme);
                // A plain copy, because a structured binding cannot be captured by a lambda before
                // C++20.
                Glyph g = glyph;
                out.push_back({prefix + theme + (on ? "-on" : ""), kHudSize, kHudSize, [body, on, g](ArtCanvas& c) {
                                   const double s = c.width();
                                   ButtonArt::face(c, 1, 1, s - 2, s - 2, 9, body, on);
                                   // The icon is centred a little above the middle to allow for
                                   // the lip, and moves down 2 points with the pressed face.
                                   g(c, s / 2, (s - 4) / 2 + (on ? 2 : 0), s * 0.62, Colour::hex(0xFFFFFF));
                               }});
            }
        }
    }

    // Start-screen buttons: an icon and its caption.
    struct Start { const char* prefix; Glyph glyph; const char* caption; };
    const Start starts[] = {{"btn-menu-share-lg-", &IconArt::share, "SHARE"},
                            {"btn-menu-upgrades-lg-", &IconArt::upgrades, "BOOSTS"},
                            {"btn-menu-trophies-lg-", &IconArt::trophy, "TROPHIES"},
                            {"btn-menu-credits-lg-", &IconArt::credits, "CREDITS"},
                            {"btn-menu-rate-lg-", &IconArt::rate, "RATE"}};
    for (const Start& st : starts) {
        for (const std::string& theme : Palette::themes()) {
            for (bool on : {false, true}) {
                const Colour body = Palette::theme(theme);
                const Glyph g = st.glyph;
                const std::string caption = st.caption;
                // Worked out here, so that the closure carries a flag instead of the theme's name.
                const bool xmas = theme == "christmas";
                out.push_back({st.prefix + theme + (on ? "-on" : ""), kStartWidth, kStartHeight,
                               [body, on, g, caption, xmas](ArtCanvas& c) {
                                   const double w = c.width(), h = c.height();
                                   ButtonArt::face(c, 1, 1, w - 2, h - 2, 14, body, on);
                                   const double d = on ? 3 : 0;
                                   if (xmas) {
                                       // A sprinkle of snow along the top of the festive buttons.
                                       for (int i = 0; i < 7; ++i) {
                                           // Seven flakes run from 12 points inside the left edge
                                           // to 12 inside the right, every second one 2.5 lower.
                                           // With a width of 132 they are 18 apart. Each is filled
                                           // on its own because circle starts a new path.
                                           c.circle(12 + i * (w - 24) / 6, 5 + d + (i % 2) * 2.5, 2.2);
                                           c.fill(Colour{1, 1, 1, 0.8});
                                       }
                                   }
                                   // Icon and caption share the offset d, so they stay aligned
                                   // with each other when the button is pressed.
                                   g(c, w / 2, h * 0.4 + d, h * 0.56, Colour::hex(0xFFFFFF));
                                   c.text(caption, w / 2, h * 0.8 + d, 13, Colour{1, 1, 1, 0.92});
                               }});
            }
        }
    }

    // Boosts of the play screen.
    struct Boost { const char* name; Glyph glyph; uint32_t accent; };
    const Boost boosts[] = {{"btn-addtime", &IconArt::addTime, 0x2F86D6},
                            {"btn-addmoves", &IconArt::addMoves, 0x22A55A},
                            {"btn-collapse", &IconArt::collapse, 0x8D5BC6},
                            {"btn-addlayer", &IconArt::addLayer, 0xEE8B2E}};
    for (const Boost& b : boosts) {
        const Glyph g = b.glyph;
        const Colour accent = Colour::hex(b.accent);
        // The order must match the state numbers in boostFace: 0 up, 1 pressed, 2 disabled.
        const char* suffixes[] = {"", "-on", "-disabled"};
        for (int state = 0; state < 3; ++state) {
            out.push_back({std::string(b.name) + suffixes[state], kBoostWidth, kBoostHeight,
                           [g, accent, state](ArtCanvas& c) { boostFace(c, g, accent, state); }});
        }
    }

    // Link buttons of the winner and credits panels.
    constexpr double kSocial = 128;
    // Returns a closure holding its own copies of the letter and colour, ready to be stored as a
    // recipe's draw function.
    auto letterButton = [](const std::string& letter, uint32_t colour) {
        return [letter, colour](ArtCanvas& c) {
            const double s = c.width();
            ButtonArt::face(c, 2, 2, s - 4, s - 4, 26, Colour::hex(colour), false);
            // The outline has the letter's own colour, so it thickens the strokes instead of
            // edging them; at 128 points it is 2.56 wide.
            c.text(letter, s / 2, s * 0.45, s * 0.7, Colour::hex(0xFFFFFF), Align::Center, s * 0.02, Colour::hex(0xFFFFFF));
        };
    };
    out.push_back({"social-twitter", kSocial, kSocial, letterButton("t", 0x1D9BF0)});
    out.push_back({"social-facebook", kSocial, kSocial, letterButton("f", 0x3B5998)});
    out.push_back({"social-youtube-harpleton", kSocial, kSocial, [](ArtCanvas& c) {
                       const double s = c.width();
                       ButtonArt::face(c, 2, 2, s - 4, s - 4, 26, Colour::hex(0xD62D2D), false);
                       c.roundedRect(s * 0.3, s * 0.2, s * 0.4, s * 0.3, s * 0.08);
                       c.fill(Colour::hex(0xFFFFFF));
                       // Uses the button's own red, so the triangle looks cut out of the white
                       // screen. It sits at 0.505 of the width, slightly right of the screen's
                       // centre at 0.5.
                       IconArt::play(c, s * 0.505, s * 0.35, s * 0.3, Colour::hex(0xD62D2D));
                       c.text("HARPLETON", s / 2, s * 0.7, 15, Colour::hex(0xFFFFFF));
                   }});
    out.push_back({"tandemic", 256, 80, [](ArtCanvas& c) {
                       const double w = c.width(), h = c.height();
                       ButtonArt::face(c, 2, 2, w - 4, h - 4, 20, Colour::hex(0x3A3F4B), false);
                       // As with the letter buttons, the white outline only adds weight to the
                       // white lettering.
                       c.text("TANDEMIC", w / 2, h * 0.44, 34, Colour::hex(0xFFFFFF), Align::Center, 0.6,
                              Colour::hex(0xFFFFFF));
                   }});
}

}  // namespace artgen
