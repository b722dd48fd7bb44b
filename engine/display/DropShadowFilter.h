// A drop shadow behind an object's drawing, or (inner) cast inside its edges, computed on the CPU.
#pragma once

#include "engine/display/Filter.h"

namespace engine {

// Lengths are in points; `blur` is the width of the blur box (1 or less: a sharp shadow), repeated
// `quality` times (1 = box, 2 = tent, 3 = near Gaussian). Every setter that changes a value moves the
// filter's version on, so the cached drawing is rebuilt on the next frame.
class DropShadowFilter : public Filter {
public:
    DropShadowFilter() = default;
    DropShadowFilter(float distance, float angleDegrees, Color color, float alpha, float blur, float strength = 1,
                     int quality = 1, bool inner = false, bool knockout = false);

    float distance() const { return distance_; }
    void setDistance(float v) { set(distance_, v); }
    // Degrees, clockwise on screen from the +x axis: 45 casts down and to the right.
    float angle() const { return angle_; }
    void setAngle(float v) { set(angle_, v); }
    Color color() const { return color_; }
    void setColor(Color v) { set(color_, v); }
    float alpha() const { return alpha_; }
    void setAlpha(float v) { set(alpha_, v); }
    float blur() const { return blur_; }
    void setBlur(float v) { set(blur_, v); }
    // Multiplies the shadow's opacity before it is clamped.
    float strength() const { return strength_; }
    void setStrength(float v) { set(strength_, v); }
    int quality() const { return quality_; }
    void setQuality(int v) { set(quality_, v); }
    // A shadow inside the object's edges instead of behind it.
    bool inner() const { return inner_; }
    void setInner(bool v) { set(inner_, v); }
    // Shows only the shadow, not the object.
    bool knockout() const { return knockout_; }
    void setKnockout(bool v) { set(knockout_, v); }

    float padding() const override;
    void apply(ImageData& image, float pixelScale) const override;

private:
    template <class T>
    void set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        changed();
    }

    float distance_ = 4;
    float angle_ = 45;
    Color color_{0, 0, 0, 255};
    float alpha_ = 1;
    float blur_ = 4;
    float strength_ = 1;
    int quality_ = 1;
    bool inner_ = false;
    bool knockout_ = false;
};

}  // namespace engine
