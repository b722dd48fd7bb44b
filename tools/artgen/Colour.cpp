// Colour arithmetic for the art generator.
#include "tools/artgen/Colour.h"

namespace artgen {

// Unpacks 0xRRGGBB into fractions and blends colours component by component, without clamping the
// results.
Colour Colour::hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Colour Colour::mix(const Colour& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// The target carries this colour's own alpha, so opacity stays: darker(0.2) takes a component from
// 0.5 to 0.4.
Colour Colour::darker(double t) const { return mix({0, 0, 0, a}, t); }
Colour Colour::lighter(double t) const { return mix({1, 1, 1, a}, t); }
Colour Colour::withAlpha(double alpha) const { return {r, g, b, alpha}; }

Colour Colour::desaturated(double t) const {
    const double l = 0.3 * r + 0.59 * g + 0.11 * b;
    return mix({l, l, l, a}, t);
}

}  // namespace artgen
