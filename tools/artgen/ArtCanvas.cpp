// Drawing helpers shared by all the art.
#include "tools/artgen/ArtCanvas.h"

#include "tools/artgen/ArtFont.h"

#include <cmath>

namespace artgen {

// Scales the context once, so that all later coordinates, line widths and font sizes are in design
// units: at scale 2 a box 10 wide covers 20 pixels. The round joins and caps stay set on the
// context for every later stroke.
ArtCanvas::ArtCanvas(cairo_t* cr, double scale, double width, double height)
    : cr_(cr), scale_(scale), width_(width), height_(height) {
    cairo_scale(cr_, scale, scale);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

void ArtCanvas::source(const Colour& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

// The gradient becomes the context's source for the next painting call. fill(), stroke() and
// text() set a plain colour of their own and would replace it.
void ArtCanvas::linear(double x0, double y0, double x1, double y1, const Colour& c0, const Colour& c1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, c1.a);
    cairo_set_source(cr_, p);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(p);
}

// Runs from the centre, at radius 0, out to r. Beyond r cairo goes on with the outer colour.
void ArtCanvas::radial(double cx, double cy, double r, const Colour& inner, const Colour& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    cairo_pattern_destroy(p);
}

void ArtCanvas::roundedRect(double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corners overlap. A 40 by 10 box with r =
    // 8 gets 5, which makes its ends half circles.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void ArtCanvas::circle(double cx, double cy, double r) {
    // Without a new path cairo would draw a line from the old current point to the start of the
    // arc.
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr_);
}

void ArtCanvas::polygon(const std::vector<std::pair<double, double>>& points) {
    cairo_new_path(cr_);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) cairo_move_to(cr_, points[i].first, points[i].second);
        else cairo_line_to(cr_, points[i].first, points[i].second);
    }
    cairo_close_path(cr_);
}

void ArtCanvas::diamond(double cx, double cy, double halfW, double halfH) {
    polygon({{cx, cy - halfH}, {cx + halfW, cy}, {cx, cy + halfH}, {cx - halfW, cy}});
}

// Outer and inner corners alternate, so five points give ten corners 36 degrees apart. The quarter
// turn back puts the first tip at the top, since y grows downwards.
void ArtCanvas::star(double cx, double cy, double outer, double inner, int points, double rotation) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    polygon(p);
}

void ArtCanvas::fill(const Colour& c) {
    source(c);
    cairo_fill(cr_);
}

// Keeps the path, so that a stroke() can follow on the same shape. fill() uses it up.
void ArtCanvas::fillPreserve(const Colour& c) {
    source(c);
    cairo_fill_preserve(cr_);
}

void ArtCanvas::stroke(const Colour& c, double width) {
    source(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

namespace {
// Hinting and rounded metrics are off so that letter shapes and advances grow evenly with the
// scale and are not snapped to whole pixels.
void useFont(cairo_t* cr, double size) {
    cairo_set_font_face(cr, ArtFont::face());
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}
}  // namespace

// Measures the advance and not the inked width, so trailing spaces count. text() aligns by the
// same figure.
double ArtCanvas::textWidth(const std::string& text, double size) const {
    useFont(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    return e.x_advance;
}

void ArtCanvas::text(const std::string& text, double x, double y, double size, const Colour& c,
                     Align align, double outline, const Colour& outlineColour) {
    useFont(cr_, size);
    cairo_text_extents_t e;
    // The height of "H" centres each text on y, whatever letters it has, so words with and without
    // descenders share a baseline. With capitals 14 high and y = 50 the baseline lies at 57.
    cairo_text_extents(cr_, "H", &e);
    const double capHeight = -e.y_bearing;
    cairo_text_extents(cr_, text.c_str(), &e);
    double left = x;
    if (align == Align::Center) left = x - e.x_advance / 2;
    else if (align == Align::Right) left = x - e.x_advance;
    cairo_new_path(cr_);
    cairo_move_to(cr_, left, y + capHeight / 2);
    cairo_text_path(cr_, text.c_str());
    if (outline > 0) {
        source(outlineColour);
        // A stroke lies half inside the letter edge, and the fill afterwards covers that half. An
        // outline of 3 is therefore drawn 6 wide and shows 3.
        cairo_set_line_width(cr_, outline * 2);
        cairo_stroke_preserve(cr_);
    }
    source(c);
    cairo_fill(cr_);
}

void ArtCanvas::shadowRoundedRect(double x, double y, double w, double h, double r, double spread,
                                  const Colour& c) {
    const int steps = 6;
    for (int i = steps; i >= 1; --i) {
        // Six boxes are painted from the largest to the smallest, each with a sixth of the alpha.
        // With spread 12 they reach 12, 10, 8, 6, 4 and 2 beyond the shape, so the overlap darkens
        // inwards. The shape itself has to be drawn afterwards.
        const double g = spread * i / steps;
        roundedRect(x - g, y - g, w + 2 * g, h + 2 * g, r + g);
        fill(c.withAlpha(c.a / steps));
    }
}

}  // namespace artgen
