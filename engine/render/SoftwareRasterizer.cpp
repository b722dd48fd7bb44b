// The software rasterizer: quads are parallelograms, filled pixel centre by pixel centre.
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/display/TexturePage.h"

namespace engine {
namespace {

// The end is exclusive, so x1 - x0 is the width and an area with x0 >= x1 is empty. Clipping can
// produce such an inverted area, which draw() skips.
struct Area {
    int x0, y0, x1, y1;  // pixels [x0, x1) x [y0, y1)
};

// A view of a page's pixels that owns nothing; draw() builds one per batch. Quads without a page
// get a null pointer instead of an empty view.
struct Texels {
    const uint8_t* px = nullptr;
    int w = 0, h = 0;
    bool smooth = false;
};

// One texel's RGBA, 0..255, clamped to the page's edges.
// Float to int for coordinates that may be far outside (or not numbers): clamped first, so the
// conversion is always defined.
inline int toInt(float v, float lo, float hi) { return static_cast<int>(std::isnan(v) ? lo : std::clamp(v, lo, hi)); }

// Coordinates outside the page repeat its edge texels. The page must be at least 1x1, which draw()
// ensures by skipping empty ones. The offset is computed in size_t so that a large page does not
// overflow an int.
inline const uint8_t* texel(const Texels& t, int x, int y) {
    x = std::clamp(x, 0, t.w - 1);
    y = std::clamp(y, 0, t.h - 1);
    return t.px + (static_cast<size_t>(y) * static_cast<size_t>(t.w) + static_cast<size_t>(x)) * 4;
}

inline void sample(const Texels& t, float u, float v, float out[4]) {
    if (!t.smooth) {
        // Nearest sampling takes the texel that contains the point: with 4 texels, u = 0.6 gives
        // 2.4 and so texel 2. The limits reach one step past each edge, and texel() brings those
        // back onto the page.
        const uint8_t* p = texel(t, toInt(std::floor(u * static_cast<float>(t.w)), -1, static_cast<float>(t.w)),
                                 toInt(std::floor(v * static_cast<float>(t.h)), -1, static_cast<float>(t.h)));
        for (int k = 0; k < 4; ++k) out[k] = p[k];
        return;
    }
    // Between the four nearest texel centres.
    const float x = u * static_cast<float>(t.w) - 0.5f, y = v * static_cast<float>(t.h) - 0.5f;
    // Texel centres lie at half positions, hence the 0.5 taken off above. With 4 texels, u = 0.5
    // gives x = 1.5, an even mix of texels 1 and 2.
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const float fx = x - fx0, fy = y - fy0;
    // Beyond the edge both neighbours clamp to the same texel: x = -0.3 gives indices -1 and 0,
    // both read as 0, so the weight no longer matters.
    const int x0 = toInt(fx0, -1, static_cast<float>(t.w)), y0 = toInt(fy0, -1, static_cast<float>(t.h));
    const uint8_t *a = texel(t, x0, y0), *b = texel(t, x0 + 1, y0), *c = texel(t, x0, y0 + 1), *d = texel(t, x0 + 1, y0 + 1);
    for (int k = 0; k < 4; ++k) {
        const float top = a[k] + (b[k] - a[k]) * fx;
        const float bottom = c[k] + (d[k] - c[k]) * fx;
        out[k] = top + (bottom - top) * fy;
    }
}

// Adding 0.5 turns the truncating cast into rounding. The clamp comes first, so the largest value
// is 255.5, which becomes 255 and does not wrap.
inline uint8_t unit(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// The destination is taken as premultiplied in both branches; the flag describes the source alone.
// A straight source of 200 at alpha 128 over 100 gives 200 * 0.502 + 100 * 0.498, about 150.
inline void blend(uint8_t* d, const float src[4], bool premultiplied) {
    // A premultiplied source with zero alpha is not skipped, because its colour channels can still
    // add light to the destination.
    if (src[3] <= 0.0f && !premultiplied) return;
    const float keep = 1.0f - src[3] / 255.0f;
    if (premultiplied) {
        for (int k = 0; k < 4; ++k) d[k] = unit(src[k] + d[k] * keep);
    } else {
        const float sa = src[3] / 255.0f;
        for (int k = 0; k < 3; ++k) d[k] = unit(src[k] * sa + d[k] * keep);
        d[3] = unit(src[3] + d[3] * keep);
    }
}

// A texel per pixel, each pixel centre on a texel centre (an image at its own size on whole pixels):
// both samplings give the texel itself, so it is copied with integer blending. False when not so.
bool drawAligned(const Texels& t, Color c, bool premultiplied, float u0, float dudx, float v0, float dvdy, int px0,
                 int px1, int py0, int py1, ImageData& target) {
    const float w = static_cast<float>(t.w), h = static_cast<float>(t.h);
    // These products are texels per pixel and must be 1 on both axes; a mirrored quad gives -1 and
    // is refused. With this tolerance the drift over 1000 pixels stays around a tenth of a texel.
    if (std::abs(dudx * w - 1.0f) > 1e-4f || std::abs(dvdy * h - 1.0f) > 1e-4f) return false;
    const float sx = u0 * w - 0.5f, sy = v0 * h - 0.5f;
    // Written as a negated "less than", so that a NaN is refused as well. The bound also keeps the
    // later conversion to int defined.
    if (!(std::abs(sx) < 1e7f) || !(std::abs(sy) < 1e7f)) return false;
    const float rx = std::round(sx), ry = std::round(sy);
    // The first pixel's centre must fall on a texel centre: 3.0004 passes as texel 3, while 3.5
    // lies between two texels, where the two samplings differ.
    if (std::abs(sx - rx) > 1e-3f || std::abs(sy - ry) > 1e-3f) return false;
    const int tx0 = static_cast<int>(rx), ty0 = static_cast<int>(ry);
    // The loop below reads texels without clamping, so the whole pixel rectangle must map inside
    // the page. Otherwise the caller's general loops take over, which repeat the edge.
    if (tx0 < 0 || ty0 < 0 || tx0 + (px1 - px0) > t.w || ty0 + (py1 - py0) > t.h) return false;
    const bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    const size_t stride = static_cast<size_t>(target.width) * 4;
    for (int y = py0; y < py1; ++y) {
        uint8_t* d = target.rgba.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(px0) * 4;
        const uint8_t* p = t.px + (static_cast<size_t>(ty0 + y - py0) * static_cast<size_t>(t.w) + static_cast<size_t>(tx0)) * 4;
        for (int x = px0; x < px1; ++x, d += 4, p += 4) {
            unsigned src[4] = {p[0], p[1], p[2], p[3]};
            if (!white) {
                // Adding 127 before dividing by 255 rounds to nearest: 200 tinted by 128 gives
                // 25727 / 255 = 100, and 255 by 255 stays 255.
                src[0] = (src[0] * c.r + 127) / 255;
                src[1] = (src[1] * c.g + 127) / 255;
                src[2] = (src[2] * c.b + 127) / 255;
                src[3] = (src[3] * c.a + 127) / 255;
            }
            const unsigned a = src[3], keep = 255 - a;
            if (premultiplied) {
                // The limit matters when a colour exceeds its alpha: 200 with alpha 100 over 255
                // sums to 200 + 155 = 355, which would wrap in a byte.
                for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(std::min(255u, src[k] + (d[k] * keep + 127) / 255));
            } else if (a == 255) {
                d[0] = static_cast<uint8_t>(src[0]);
                d[1] = static_cast<uint8_t>(src[1]);
                d[2] = static_cast<uint8_t>(src[2]);
                d[3] = 255;
            } else if (a != 0) {
                // Both terms share one division, so the result is rounded once. As a and keep add
                // up to 255, neither this nor the alpha below can exceed 255.
                for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((src[k] * a + d[k] * keep + 127) / 255);
                d[3] = static_cast<uint8_t>(a + (d[3] * keep + 127) / 255);
            }
        }
    }
    return true;
}

// An upright quad in one colour (the usual case): coordinates move along one axis per loop, rows of
// texels and their weights are worked out once per row, and texels are read without clamping inside.
void drawUpright(const Vertex* q, const Texels* tex, bool premultiplied, int px0, int px1, int py0, int py1, ImageData& target) {
    const float x0 = std::min(q[0].x, q[1].x), y0 = std::min(q[0].y, q[2].y);
    const float width = std::abs(q[1].x - q[0].x), height = std::abs(q[2].y - q[0].y);
    // u along x and v along y, from whichever corner holds the smaller coordinate (mirrored quads too).
    const float uLeft = q[1].x < q[0].x ? q[1].u : q[0].u, uRight = q[1].x < q[0].x ? q[0].u : q[1].u;
    // A quad running from x = 100 to x = 40 with u from 0 to 1 has its left edge at 40 with u = 1,
    // so u falls by 1/60 per pixel. The same holds for v and y.
    const float vTop = q[2].y < q[0].y ? q[2].v : q[0].v, vBottom = q[2].y < q[0].y ? q[0].v : q[2].v;
    // Neither divisor is zero, because drawQuad() has already turned away quads with no area.
    const float dudx = (uRight - uLeft) / width, dvdy = (vBottom - vTop) / height;
    const Color c = q[0].color;
    const float col[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    uint8_t* const pixels = target.rgba.data();
    const size_t stride = static_cast<size_t>(target.width) * 4;
    // The coordinates passed are those at the centre of the first pixel actually drawn, which lies
    // inside the quad when clipping cut off its left or top.
    if (tex && drawAligned(*tex, c, premultiplied, uLeft + (static_cast<float>(px0) + 0.5f - x0) * dudx, dudx,
                           vTop + (static_cast<float>(py0) + 0.5f - y0) * dvdy, dvdy, px0, px1, py0, py1, target))
        return;
    for (int y = py0; y < py1; ++y) {
        uint8_t* d = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(px0) * 4;
        // Computed afresh from the row number instead of being added up, so rounding errors do not
        // grow down a tall quad.
        const float v = vTop + (static_cast<float>(y) + 0.5f - y0) * dvdy;
        if (!tex) {
            // A batch without a page is never flagged premultiplied by draw(), so this colour is
            // blended as straight alpha.
            const float src[4] = {col[0] * 255.0f, col[1] * 255.0f, col[2] * 255.0f, col[3] * 255.0f};
            for (int x = px0; x < px1; ++x, d += 4) blend(d, src, premultiplied);
            continue;
        }
        const Texels& t = *tex;
        if (!t.smooth) {
            // At v = 1 the floor gives t.h, one past the last row, and the outer clamp brings it
            // back to t.h - 1.
            const int ty = std::clamp(toInt(std::floor(v * static_cast<float>(t.h)), 0, static_cast<float>(t.h)), 0, t.h - 1);
            const uint8_t* row = t.px + static_cast<size_t>(ty) * static_cast<size_t>(t.w) * 4;
            for (int x = px0; x < px1; ++x, d += 4) {
                const float u = uLeft + (static_cast<float>(x) + 0.5f - x0) * dudx;
                const int tx = std::clamp(toInt(std::floor(u * static_cast<float>(t.w)), 0, static_cast<float>(t.w)), 0, t.w - 1);
                const uint8_t* p = row + static_cast<size_t>(tx) * 4;
                const float src[4] = {p[0] * col[0], p[1] * col[1], p[2] * col[2], p[3] * col[3]};
                blend(d, src, premultiplied);
            }
            continue;
        }
        const float sy = v * static_cast<float>(t.h) - 0.5f;
        const float fy0 = std::floor(sy), fy = sy - fy0;
        const int iy = toInt(fy0, -1, static_cast<float>(t.h));
        // At the top edge iy is -1 and both rows become row 0; at the bottom both become the last
        // row. The blend between them then yields that row unchanged.
        const int ty0 = std::clamp(iy, 0, t.h - 1), ty1 = std::clamp(iy + 1, 0, t.h - 1);
        const uint8_t* top = t.px + static_cast<size_t>(ty0) * static_cast<size_t>(t.w) * 4;
        const uint8_t* bottom = t.px + static_cast<size_t>(ty1) * static_cast<size_t>(t.w) * 4;
        for (int x = px0; x < px1; ++x, d += 4) {
            const float u = uLeft + (static_cast<float>(x) + 0.5f - x0) * dudx;
            const float sx = u * static_cast<float>(t.w) - 0.5f;
            const float fx0 = std::floor(sx), fx = sx - fx0;
            const int ix = toInt(fx0, -1, static_cast<float>(t.w));
            // Byte offsets of the left and right texel within a row, used for both the upper and
            // the lower row.
            const size_t a = static_cast<size_t>(std::clamp(ix, 0, t.w - 1)) * 4;
            const size_t b = static_cast<size_t>(std::clamp(ix + 1, 0, t.w - 1)) * 4;
            float src[4];
            for (int k = 0; k < 4; ++k) {
                const float up = top[a + k] + (top[b + k] - top[a + k]) * fx;
                const float down = bottom[a + k] + (bottom[b + k] - bottom[a + k]) * fx;
                // The tint is a factor from 0 to 1 applied after mixing, so the result stays in
                // the 0 to 255 range that blend() expects.
                src[k] = (up + (down - up) * fy) * col[k];
            }
            blend(d, src, premultiplied);
        }
    }
}

// Three corners define the parallelogram; the fourth counts just for the bounding box and the
// colour comparison. Upright quads of one colour are passed on to drawUpright(), the others are
// tested pixel by pixel.
void drawQuad(const Vertex* q, const Texels* tex, bool premultiplied, const Area& area, ImageData& target) {
    // p = v0 + s (v1 - v0) + t (v2 - v0); the pixel is inside when 0 <= s, t < 1.
    const float ex = q[1].x - q[0].x, ey = q[1].y - q[0].y;
    const float fx = q[2].x - q[0].x, fy = q[2].y - q[0].y;
    // The determinant is the signed area. Near zero the quad has collapsed to a line and the
    // inverse below does not exist; the negated test also turns away NaN.
    const float det = ex * fy - ey * fx;
    if (!(std::abs(det) > 1e-9f)) return;
    const float minX = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), maxX = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    const float minY = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), maxY = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return;
    const float ax0 = static_cast<float>(area.x0), ax1 = static_cast<float>(area.x1);
    const float ay0 = static_cast<float>(area.y0), ay1 = static_cast<float>(area.y1);
    // A pixel counts when its centre is inside: minX = 10.3 gives 10, whose centre is 10.5, and
    // maxX = 12.5 gives an exclusive end of 12, leaving out the pixel centred at 12.5. Limiting to
    // the area keeps later writes within clip and target.
    const int px0 = toInt(std::ceil(minX - 0.5f), ax0, ax1), px1 = toInt(std::ceil(maxX - 0.5f), ax0, ax1);
    const int py0 = toInt(std::ceil(minY - 0.5f), ay0, ay1), py1 = toInt(std::ceil(maxY - 0.5f), ay0, ay1);
    if (px0 >= px1 || py0 >= py1) return;
    const bool upright = ey == 0 && fx == 0;
    const bool oneColour = q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color;
    if (upright && oneColour) {
        drawUpright(q, tex, premultiplied, px0, px1, py0, py1, target);
        return;
    }
    // The inverse of the edge matrix gives the change of s and t per pixel. For an upright quad 10
    // wide and 20 high, s grows by 0.1 per column and t by 0.05 per row.
    const float dsdx = fy / det, dsdy = -fx / det, dtdx = -ey / det, dtdy = ex / det;
    const float du_s = q[1].u - q[0].u, du_t = q[2].u - q[0].u, dv_s = q[1].v - q[0].v, dv_t = q[2].v - q[0].v;
    float c0[4], dc_s[4], dc_t[4];
    // Colour varies linearly from corner 0 along the two edges, so the fourth corner's own colour
    // does not enter the result.
    const Color* cs[3] = {&q[0].color, &q[1].color, &q[2].color};
    for (int k = 0; k < 4; ++k) {
        auto ch = [k](const Color& c) { return static_cast<float>(k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a) / 255.0f; };
        c0[k] = ch(*cs[0]);
        dc_s[k] = ch(*cs[1]) - c0[k];
        dc_t[k] = ch(*cs[2]) - c0[k];
    }
    const bool flat = dc_s[0] == 0 && dc_s[1] == 0 && dc_s[2] == 0 && dc_s[3] == 0 && dc_t[0] == 0 && dc_t[1] == 0 &&
                      dc_t[2] == 0 && dc_t[3] == 0;
    uint8_t* const pixels = target.rgba.data();
    const size_t stride = static_cast<size_t>(target.width) * 4;
    for (int y = py0; y < py1; ++y) {
        const float cy = static_cast<float>(y) + 0.5f - q[0].y;
        const float cx = static_cast<float>(px0) + 0.5f - q[0].x;
        // Both are worked out anew at the start of each row and then stepped, so rounding errors
        // build up across one row at most.
        float s = cx * dsdx + cy * dsdy;
        float t = cx * dtdx + cy * dtdy;
        uint8_t* d = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(px0) * 4;
        for (int x = px0; x < px1; ++x, s += dsdx, t += dtdx, d += 4) {
            // Taking 0 but not 1 means that a centre lying on an edge shared by two quads is not
            // meant to be painted by both, which would show as a darker seam when they are
            // translucent.
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            float col[4] = {c0[0], c0[1], c0[2], c0[3]};
            if (!flat)
                for (int k = 0; k < 4; ++k) col[k] += s * dc_s[k] + t * dc_t[k];
            float src[4];
            if (tex) {
                sample(*tex, q[0].u + s * du_s + t * du_t, q[0].v + s * dv_s + t * dv_t, src);
                for (int k = 0; k < 4; ++k) src[k] *= col[k];
            } else {
                for (int k = 0; k < 4; ++k) src[k] = col[k] * 255.0f;
            }
            blend(d, src, premultiplied);
        }
    }
}

}  // namespace

// The colour is stored multiplied by its alpha, so white at alpha 128 becomes 128,128,128,128.
// This puts the target in the form that blending in draw() assumes.
void SoftwareRasterizer::clear(ImageData& target, Color c) {
    const unsigned a = c.a;
    target.fill({static_cast<uint8_t>((c.r * a + 127) / 255), static_cast<uint8_t>((c.g * a + 127) / 255),
                 static_cast<uint8_t>((c.b * a + 127) / 255), c.a});
    target.premultiplied = true;
}

// Batches are painted in list order onto what the target already holds. The list's indices are not
// used: each run of four vertices is taken as one quad.
void SoftwareRasterizer::draw(const DrawList& list, ImageData& target, FrameStats& stats) {
    // Pixel writes further down have no bounds check of their own, so a target whose buffer is
    // smaller than its stated size is refused here.
    if (target.empty() || target.rgba.size() < static_cast<size_t>(target.width) * static_cast<size_t>(target.height) * 4) return;
    const Vertex* vertices = list.vertices().data();
    for (const DrawBatch& b : list.batches()) {
        Area area{0, 0, target.width, target.height};
        if (b.clip >= 0) {
            // Whole pixels, rounded as the GPU path rounds its clip rectangle.
            const Rect& c = list.clipRects()[static_cast<size_t>(b.clip)];
            // The clip is intersected with the target. With a target 100 wide and a clip from 120
            // to 150, x0 becomes 120 and x1 100, which the emptiness test below catches.
            area.x0 = std::max(area.x0, static_cast<int>(std::lround(c.x)));
            area.y0 = std::max(area.y0, static_cast<int>(std::lround(c.y)));
            area.x1 = std::min(area.x1, static_cast<int>(std::lround(c.right())));
            area.y1 = std::min(area.y1, static_cast<int>(std::lround(c.bottom())));
        }
        Texels texels;
        bool premultiplied = false;
        if (b.page) {
            const ImageData& img = b.page->image();
            // A drawing kept by another backend's GPU, or an empty page, draws as nothing.
            if (b.page->onGpuOnly() || img.empty() || img.rgba.size() < static_cast<size_t>(img.width) * img.height * 4) continue;
            texels = {img.rgba.data(), img.width, img.height, b.smoothing};
            premultiplied = img.premultiplied;
        }
        // Counted before the emptiness test, so a batch that is entirely clipped away still
        // appears in the statistics, whereas one with an unusable page does not.
        ++stats.drawCalls;
        stats.quads += b.vertexCount / 4;
        if (area.x0 >= area.x1 || area.y0 >= area.y1) continue;
        for (int i = 0; i < b.vertexCount; i += 4)
            drawQuad(vertices + b.firstVertex + i, b.page ? &texels : nullptr, premultiplied, area, target);
    }
}

}  // namespace engine
