// Points, rectangles, 2D affine matrices and colours shared by the display list and the renderer.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Point {
    float x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// An axis-aligned rectangle; width and height are never negative when built by the engine.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float left() const { return x; }
    float right() const { return x + width; }
    float top() const { return y; }
    float bottom() const { return y + height; }
    Point center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool empty() const { return width <= 0 || height <= 0; }
    // Half-open on the right and bottom edges, so adjacent rectangles never both contain a point.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    Rect united(const Rect& other) const;
    Rect intersected(const Rect& other) const;  // empty (0 size) when they do not overlap
    friend bool operator==(const Rect&, const Rect&) = default;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Applies rhs first, then this.
    Matrix operator*(const Matrix& rhs) const {
        return {a * rhs.a + c * rhs.b,   b * rhs.a + d * rhs.b,
                a * rhs.c + c * rhs.d,   b * rhs.c + d * rhs.d,
                a * rhs.tx + c * rhs.ty + tx, b * rhs.tx + d * rhs.ty + ty};
    }
    // The inverse; a singular matrix (zero scale) inverts to all zeros, which maps everything to the origin.
    Matrix inverted() const;
    bool invertible() const { return a * d - b * c != 0.0f; }
    Point transform(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned bounds of the transformed rectangle.
    Rect transformBounds(const Rect& r) const;

    static Matrix translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(float radians);
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// Even-odd test; a polygon with fewer than three points contains nothing.
bool pointInPolygon(Point p, const std::vector<Point>& polygon);

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    static constexpr Color rgb(uint32_t rrggbb) {
        return {static_cast<uint8_t>((rrggbb >> 16) & 0xFF), static_cast<uint8_t>((rrggbb >> 8) & 0xFF),
                static_cast<uint8_t>(rrggbb & 0xFF), 255};
    }
    static constexpr Color rgba(uint32_t rrggbbaa) {
        return {static_cast<uint8_t>((rrggbbaa >> 24) & 0xFF), static_cast<uint8_t>((rrggbbaa >> 16) & 0xFF),
                static_cast<uint8_t>((rrggbbaa >> 8) & 0xFF), static_cast<uint8_t>(rrggbbaa & 0xFF)};
    }
    constexpr uint32_t toRgb() const { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
