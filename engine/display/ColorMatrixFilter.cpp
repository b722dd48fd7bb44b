// Colour matrices: the usual luminance-weighted saturation, brightness, contrast and hue matrices.
#include "engine/display/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Recolours pixels through a 4x5 matrix stored row by row: each row produces one of r, g, b and a,
// its first four entries weigh the old channels and the fifth is an offset on the 0..255 scale.
// The adjustments build a matrix and pass it to concat, which applies it after the current one, so
// the order of calls matters. The result is stored through setMatrix, and apply runs it over an
// image.
constexpr float kLumR = 0.299f, kLumG = 0.587f, kLumB = 0.114f;

const ColorMatrixFilter::Matrix4x5 kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// Rounds before clamping: 254.6 gives 255 and -3 gives 0. The bounds are long to match what
// std::lround returns.
uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

ColorMatrixFilter::ColorMatrixFilter() : m_(kIdentity) {}

ColorMatrixFilter& ColorMatrixFilter::reset() {
    setMatrix(kIdentity);
    return *this;
}

void ColorMatrixFilter::setMatrix(const Matrix4x5& matrix) {
    // Setting an equal matrix stops here, so changed() runs only when the values differ.
    if (matrix == m_) return;
    m_ = matrix;
    changed();
}

ColorMatrixFilter& ColorMatrixFilter::concat(const Matrix4x5& n) {
    // result = n x current, both extended to 5x5 with a last row (0 0 0 0 1).
    Matrix4x5 r{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += n[row * 5 + k] * m_[k * 5 + col];
            // The implied last row adds n's own offset to this column only: doubling and adding 10
            // after an offset of 5 gives 2 * 5 + 10 = 20.
            if (col == 4) v += n[row * 5 + 4];
            r[row * 5 + col] = v;
        }
    }
    setMatrix(r);
    return *this;
}

// 0 keeps colours as they are and -1 turns them grey, every row then being the bare weights. The
// weights sum to 1, so greys stay put at any setting.
ColorMatrixFilter& ColorMatrixFilter::adjustSaturation(float sat) {
    const float s = sat + 1.0f, inv = 1.0f - s;
    const float r = inv * kLumR, g = inv * kLumG, b = inv * kLumB;
    return concat({r + s, g, b, 0, 0, r, g + s, b, 0, 0, r, g, b + s, 0, 0, 0, 0, 0, 1, 0});
}

// value is a fraction of the full range: 0.2 adds 51 to r, g and b.
ColorMatrixFilter& ColorMatrixFilter::adjustBrightness(float value) {
    const float o = value * 255.0f;
    return concat({1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0});
}

// Scales around 128: a value of 1 gives s = 2 and o = -128, so 128 stays put and 138 becomes 148.
ColorMatrixFilter& ColorMatrixFilter::adjustContrast(float value) {
    const float s = value + 1.0f, o = 128.0f * (1.0f - s);
    return concat({s, 0, 0, 0, o, 0, s, 0, 0, o, 0, 0, s, 0, o, 0, 0, 0, 1, 0});
}

// value counts half turns, so 1 is 180 degrees and 0 changes nothing.
ColorMatrixFilter& ColorMatrixFilter::adjustHue(float value) {
    const float a = value * std::numbers::pi_v<float>, cs = std::cos(a), sn = std::sin(a);
    return concat({kLumR + cs * (1 - kLumR) + sn * -kLumR, kLumG + cs * -kLumG + sn * -kLumG, kLumB + cs * -kLumB + sn * (1 - kLumB), 0, 0,
                   kLumR + cs * -kLumR + sn * 0.143f, kLumG + cs * (1 - kLumG) + sn * 0.14f, kLumB + cs * -kLumB + sn * -0.283f, 0, 0,
                   kLumR + cs * -kLumR + sn * -(1 - kLumR), kLumG + cs * -kLumG + sn * kLumG, kLumB + cs * (1 - kLumB) + sn * kLumB, 0, 0,
                   0, 0, 0, 1, 0});
}

ColorMatrixFilter& ColorMatrixFilter::invert() {
    return concat({-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0});
}

Color ColorMatrixFilter::transform(Color c) const {
    const float in[4] = {float(c.r), float(c.g), float(c.b), float(c.a)};
    float out[4];
    for (int row = 0; row < 4; ++row) {
        const float* m = &m_[static_cast<size_t>(row) * 5];
        out[row] = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
    }
    return {channel(out[0]), channel(out[1]), channel(out[2]), channel(out[3])};
}

void ColorMatrixFilter::apply(ImageData& image, float) const {
    // Must come before the loop, since the matrix expects colours that are not scaled by alpha.
    image.unpremultiply();
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        uint8_t* p = &image.rgba[i];
        if (p[3] == 0 && m_[19] <= 0) continue;  // stays transparent unless the matrix adds alpha
        const Color c = transform({p[0], p[1], p[2], p[3]});
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
}

}  // namespace engine
