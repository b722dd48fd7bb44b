// Drawing helpers over one cairo context, in 1x points whatever the pixel scale.
#pragma once

#include "tools/artgen/Colour.h"

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

namespace artgen {

enum class Align { Left, Center, Right };

// A canvas for one texture: the context is pre-scaled so that every drawing
// call works in the texture's 1x point size and comes out crisp at any scale.
class ArtCanvas {
public:
    ArtCanvas(cairo_t* cr, double scale, double width, double height);

    cairo_t* cr() const { return cr_; }
    double scale() const { return scale_; }
    double width() const { return width_; }
    double height() const { return height_; }

    void source(const Colour& c);
    void linear(double x0, double y0, double x1, double y1, const Colour& c0, const Colour& c1);
    void radial(double cx, double cy, double r, const Colour& inner, const Colour& outer);

    // Path builders (they start a new path).
    void roundedRect(double x, double y, double w, double h, double r);
    void circle(double cx, double cy, double r);
    void polygon(const std::vector<std::pair<double, double>>& points);
    void diamond(double cx, double cy, double halfW, double halfH);
    void star(double cx, double cy, double outer, double inner, int points, double rotation = 0);

    void fill(const Colour& c);
    void fillPreserve(const Colour& c);
    void stroke(const Colour& c, double width);

    // Lettering in the shared face. y is the vertical centre of capital letters.
    double textWidth(const std::string& text, double size) const;
    void text(const std::string& text, double x, double y, double size, const Colour& c,
              Align align = Align::Center, double outline = 0, const Colour& outlineColour = {});

    // A soft drop shadow of the current path shape (drawn by repeated offset fills).
    void shadowRoundedRect(double x, double y, double w, double h, double r, double spread,
                           const Colour& c);

private:
    cairo_t* cr_;
    double scale_;
    double width_;
    double height_;
};

}  // namespace artgen
