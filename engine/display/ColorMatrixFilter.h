// A colour-matrix filter: every pixel's RGBA multiplied by a 4x5 matrix (saturation, greyscale, ...).
#pragma once

#include <array>

#include "engine/display/Filter.h"

namespace engine {

// Rows give R', G', B', A' from (R, G, B, A, 1); colours in 0..255 so the fifth column is an offset in
// 0..255. The adjust* calls concatenate onto the current matrix, applied after it.
class ColorMatrixFilter : public Filter {
public:
    using Matrix4x5 = std::array<float, 20>;

    ColorMatrixFilter();
    explicit ColorMatrixFilter(const Matrix4x5& matrix) : m_(matrix) {}
    void setMatrix(const Matrix4x5& matrix);

    ColorMatrixFilter& reset();
    ColorMatrixFilter& concat(const Matrix4x5& next);
    // -1 = grey, 0 = unchanged, above 0 = more saturated.
    ColorMatrixFilter& adjustSaturation(float saturation);
    ColorMatrixFilter& greyscale() { return adjustSaturation(-1.0f); }
    // -1..1: darkest to brightest.
    ColorMatrixFilter& adjustBrightness(float value);
    // -1..1: flat grey to double contrast.
    ColorMatrixFilter& adjustContrast(float value);
    // -1..1: a full turn of the hue circle.
    ColorMatrixFilter& adjustHue(float value);
    ColorMatrixFilter& invert();

    const Matrix4x5& matrix() const { return m_; }
    Color transform(Color c) const;

    void apply(ImageData& image, float pixelScale) const override;

private:
    Matrix4x5 m_;
};

}  // namespace engine
