// A colour in linear 0..1 components with the small arithmetic the art needs.
#pragma once

#include <cstdint>

namespace artgen {

// RGB(A) colour; the helpers return new colours and never touch the original.
struct Colour {
    double r = 1, g = 1, b = 1, a = 1;

    static Colour hex(uint32_t rgb, double alpha = 1.0);
    // Mix towards another colour: t = 0 keeps this one, t = 1 gives the other.
    Colour mix(const Colour& other, double t) const;
    Colour darker(double t) const;   // towards black
    Colour lighter(double t) const;  // towards white
    Colour withAlpha(double alpha) const;
    Colour desaturated(double t) const;
};

}  // namespace artgen
