// A drop shadow behind an object's drawing, or (inner) cast inside its edges, computed on the CPU.
#pragma once

#include "engine/display/Filter.h"

namespace engine {

// Parameters are plain fields; after changing them the cached drawing is rebuilt on the next frame.
// Lengths are in points; `blur` is the width of the blur box (1 or less: a sharp shadow), repeated
// `quality` times (1 = box, 2 = tent, 3 = near Gaussian).
class DropShadowFilter : public Filter {
public:
    float distance = 4;
    float angle = 45;  // degrees, clockwise on screen from the +x axis: 45 casts down and to the right
    Color color{0, 0, 0, 255};
    float alpha = 1;
    float blur = 4;
    float strength = 1;  // multiplies the shadow's opacity before it is clamped
    int quality = 1;
    bool inner = false;     // shadow inside the object's edges instead of behind it
    bool knockout = false;  // show only the shadow, not the object

    DropShadowFilter() = default;
    DropShadowFilter(float distance, float angleDegrees, Color color, float alpha, float blur, float strength = 1,
                     int quality = 1, bool inner = false, bool knockout = false);

    float padding() const override;
    void apply(ImageData& image, float pixelScale) const override;
    std::vector<float> fingerprint() const override;
};

}  // namespace engine
