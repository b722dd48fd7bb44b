// Geometry helpers: rectangle unions, matrix inversion and bounds, the polygon test.
#include "engine/core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Combines rectangles, inverts and builds affine matrices, and tests points against polygons.
// Rectangles are worked on as edges and turned back into position and size at the end. An empty
// rectangle still stretches a union by its position.
Rect Rect::united(const Rect& o) const {
    const float l = std::min(x, o.x), t = std::min(y, o.y);
    const float r = std::max(right(), o.right()), btm = std::max(bottom(), o.bottom());
    return {l, t, r - l, btm - t};
}

Rect Rect::intersected(const Rect& o) const {
    const float l = std::max(x, o.x), t = std::max(y, o.y);
    const float r = std::min(right(), o.right()), btm = std::min(bottom(), o.bottom());
    // Rectangles that merely touch count as not overlapping, and the size is never negative.
    if (r <= l || btm <= t) return {l, t, 0, 0};
    return {l, t, r - l, btm - t};
}

Matrix Matrix::inverted() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return {0, 0, 0, 0, 0, 0};
    const float id = 1.0f / det;
    Matrix m{d * id, -b * id, -c * id, a * id, 0, 0};
    // The inverse must send (tx, ty) back to the origin, so the inverted linear part, already in
    // m, is applied to it and negated.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

Rect Matrix::transformBounds(const Rect& r) const {
    // After a rotation or flip any corner can be the extreme one, so all four are measured.
    const Point p[4] = {transform({r.x, r.y}), transform({r.right(), r.y}), transform({r.x, r.bottom()}),
                        transform({r.right(), r.bottom()})};
    float l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (int i = 1; i < 4; ++i) {
        l = std::min(l, p[i].x);
        rr = std::max(rr, p[i].x);
        t = std::min(t, p[i].y);
        bb = std::max(bb, p[i].y);
    }
    return {l, t, rr - l, bb - t};
}

Matrix Matrix::rotation(float radians) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

bool pointInPolygon(Point p, const std::vector<Point>& poly) {
    const size_t n = poly.size();
    if (n < 3) return false;
    bool inside = false;
    // j trails i and starts at the last point, which closes the polygon.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& pi = poly[i];
        const Point& pj = poly[j];
        // Requiring the edge's ends to lie on different sides of p.y also keeps horizontal edges
        // out of the division.
        if ((pi.y > p.y) != (pj.y > p.y) && p.x < (pj.x - pi.x) * (p.y - pi.y) / (pj.y - pi.y) + pi.x) inside = !inside;
    }
    return inside;
}

}  // namespace engine
