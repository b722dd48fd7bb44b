// A text field's shadow, drawn from its own glyphs: an offset tinted copy behind, or an inner shadow.
#pragma once

#include <cmath>
#include <numbers>

#include "engine/core/Geometry.h"

namespace engine {

// Costs no render target: an outer shadow is the glyphs drawn once more, moved by the offset and
// tinted, behind the text; an inner shadow tints the inside of each glyph where the glyph moved by the
// offset does not cover it (the edges facing away from the light). Sharp, like a drop shadow with a
// blur of 1. Offsets are in the field's own points.
struct TextShadow {
    Color color{0, 0, 0, 255};
    float alpha = 1;
    float offsetX = 0;
    float offsetY = 0;
    bool inner = false;

    // A shadow cast `distance` points along `angleDegrees`, clockwise from +x on screen (45 = down and
    // to the right), as drop shadows are usually given.
    static TextShadow atAngle(float distance, float angleDegrees, Color color, float alpha, bool inner = false) {
        const float rad = angleDegrees * std::numbers::pi_v<float> / 180.0f;
        return {color, alpha, distance * std::cos(rad), distance * std::sin(rad), inner};
    }

    friend bool operator==(const TextShadow&, const TextShadow&) = default;
};

}  // namespace engine
