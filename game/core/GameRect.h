// A rectangle of doubles with its centre, used for tile footprints and layout.
#pragma once

namespace quiblo {

// Plain value type; unlike engine::Rect it keeps double precision, which the
// board's stacking offsets (products of 0.9 and 0.4 steps) need to stay exact.
struct GameRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    GameRect() = default;
    GameRect(double x_, double y_, double width_ = 0, double height_ = 0)
        : x(x_), y(y_), width(width_), height(height_) {}

    struct Center {
        double x = 0;
        double y = 0;
    };
    Center center() const { return {x + width / 2, y + height / 2}; }

    // Copies any rectangle that has x, y, width and height.
    template <class R>
    static GameRect fromRectangle(const R& r) {
        return {static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
                static_cast<double>(r.height)};
    }

    bool operator==(const GameRect&) const = default;
};

}  // namespace quiblo
