// Drop shadows: the drawing's alpha, offset and box-blurred, tinted and composited with the drawing.
#include "engine/display/DropShadowFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// One box-blur pass along rows (dx=1) or columns, radius r; samples outside read `border`.
void boxPass(std::vector<float>& a, int w, int h, int r, bool horizontal, float border) {
    // A radius of 0 makes the box one sample wide, which would change nothing. apply passes 0 for
    // a sharp shadow.
    if (r <= 0) return;
    const int len = horizontal ? w : h, lines = horizontal ? h : w;
    const size_t step = horizontal ? 1 : static_cast<size_t>(w);
    // The averages collect here because the window still reads the original samples behind the
    // current one; writing straight into `a` would blur values that are already blurred.
    std::vector<float> line(static_cast<size_t>(len));
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        const size_t base = horizontal ? static_cast<size_t>(l) * w : static_cast<size_t>(l);
        auto at = [&](int i) { return (i < 0 || i >= len) ? border : a[base + static_cast<size_t>(i) * step]; };
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += at(i);
        for (int i = 0; i < len; ++i) {
            line[static_cast<size_t>(i)] = sum * inv;
            // Moves the window one sample on: the one entering on the right is added and the one
            // leaving on the left is taken off, so the cost per sample does not grow with r. With
            // r = 1, going from i = 0 to 1 adds sample 2 and drops sample -1, which reads as
            // border.
            sum += at(i + r + 1) - at(i - r);
        }
        for (int i = 0; i < len; ++i) a[base + static_cast<size_t>(i) * step] = line[static_cast<size_t>(i)];
    }
}

}  // namespace

DropShadowFilter::DropShadowFilter(float d, float ang, Color c, float a, float b, float s, int q, bool in, bool ko)
    : distance_(d), angle_(ang), color_(c), alpha_(a), blur_(b), strength_(s), quality_(q), inner_(in), knockout_(ko) {}

float DropShadowFilter::padding() const {
    // An inner shadow is multiplied by the drawing's own alpha in apply, so it cannot reach
    // outside the content.
    if (inner_) return 0.0f;
    // The whole distance is counted whatever the angle, and half a blur width for each pass.
    // Distance 4, blur 4 and quality 1 give 4 + 2 + 1 = 7 points.
    return std::abs(distance_) + std::max(1, quality_) * std::max(0.0f, blur_) * 0.5f + 1.0f;
}

void DropShadowFilter::apply(ImageData& img, float pixelScale) const {
    // The mixing below weights colours by alpha itself, so it needs straight colours.
    img.unpremultiply();
    const int w = img.width, h = img.height;
    if (w <= 0 || h <= 0) return;
    const size_t n = static_cast<size_t>(w) * h;
    const float rad = angle_ * std::numbers::pi_v<float> / 180.0f;
    const int dx = static_cast<int>(std::lround(std::cos(rad) * distance_ * pixelScale));
    const int dy = static_cast<int>(std::lround(std::sin(rad) * distance_ * pixelScale));
    const float boxPx = blur_ * pixelScale;
    // Picks r so that the 2r + 1 samples come close to the box width: 5 pixels give r = 2, and 4
    // pixels give 1.5, rounded to 2.
    const int r = boxPx <= 1.0f ? 0 : static_cast<int>(std::lround((boxPx - 1.0f) * 0.5f));
    const int passes = std::clamp(quality_, 1, 15);

    // The shadow's source: the drawing's alpha (outer) or the outside of the drawing (inner), shifted.
    const float border = inner_ ? 1.0f : 0.0f;
    std::vector<float> s(n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Reading from x - dx moves the shadow by +dx: with dx = 3, the alpha at column 0
            // lands in column 3.
            const int sx = x - dx, sy = y - dy;
            float a = border;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                a = img.rgba[(static_cast<size_t>(sy) * w + sx) * 4 + 3] / 255.0f;
                if (inner_) a = 1.0f - a;
            }
            s[static_cast<size_t>(y) * w + x] = a;
        }
    for (int p = 0; p < passes; ++p) {
        // A row pass followed by a column pass equals one square box blur, at far less cost.
        boxPass(s, w, h, r, true, border);
        boxPass(s, w, h, r, false, border);
    }

    const float cr = color_.r, cg = color_.g, cb = color_.b;
    const float opacity = std::clamp(alpha_, 0.0f, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        uint8_t* px = &img.rgba[i * 4];
        const float sa = px[3] / 255.0f;
        // Strength acts before the cap and alpha after it, so a strong shadow still never exceeds
        // alpha. Blurred 0.5 with strength 3 and alpha 0.5 gives min(1, 1.5) * 0.5 = 0.5.
        const float sh = std::min(1.0f, s[i] * std::max(0.0f, strength_)) * opacity;
        float outA, outR, outG, outB;
        if (inner_) {
            // Inside the drawing only: shadow over the drawing, or the shadow alone where knocked out.
            const float a = sh * sa;
            if (knockout_) {
                outA = a;
                outR = cr;
                outG = cg;
                outB = cb;
            } else {
                // The drawing's alpha stays as it was, so its soft edges survive and the shadow
                // just shifts the colour.
                outA = sa;
                outR = px[0] + (cr - px[0]) * sh;
                outG = px[1] + (cg - px[1]) * sh;
                outB = px[2] + (cb - px[2]) * sh;
            }
        } else if (knockout_) {
            // The shadow shows through only as far as the drawing is transparent; under an opaque
            // pixel it is cut out completely.
            outA = sh * (1.0f - sa);
            outR = cr;
            outG = cg;
            outB = cb;
        } else {
            // The drawing over its shadow (straight alpha "over").
            outA = sa + sh * (1.0f - sa);
            // Straight colour is the weighted sum divided by the resulting alpha, and that
            // division needs an alpha above zero.
            if (outA > 0) {
                const float k = sh * (1.0f - sa);
                outR = (px[0] * sa + cr * k) / outA;
                outG = (px[1] * sa + cg * k) / outA;
                outB = (px[2] * sa + cb * k) / outA;
            } else {
                outR = outG = outB = 0;
            }
        }
        px[0] = static_cast<uint8_t>(std::clamp(std::lround(outR), 0L, 255L));
        px[1] = static_cast<uint8_t>(std::clamp(std::lround(outG), 0L, 255L));
        px[2] = static_cast<uint8_t>(std::clamp(std::lround(outB), 0L, 255L));
        px[3] = static_cast<uint8_t>(std::clamp(std::lround(outA * 255.0f), 0L, 255L));
    }
}

}  // namespace engine
