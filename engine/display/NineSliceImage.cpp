// Nine-slice geometry: three columns by three rows of source and destination rectangles.
#include "engine/display/NineSliceImage.h"

#include <algorithm>

#include "engine/render/RenderContext.h"

namespace engine {
namespace {

// Splits one axis: source edges 0, a, b, size; destination 0, a', len - (size - b)', len.
void splitAxis(float size, float a, float b, float len, float src[4], float dst[4]) {
    // `a` is limited first because it is the lower bound for `b`; the edges then stay in order and
    // within the texture even for a grid that reaches outside it.
    a = std::clamp(a, 0.0f, size);
    b = std::clamp(b, a, size);
    float first = a, last = size - b;
    const float fixed = first + last;
    if (fixed > len && fixed > 0) {
        // Both borders shrink by one factor until they fill the length exactly. Size 30 with a =
        // 10, b = 20 and len = 10 has borders of 20 in total, so f = 0.5 and each becomes 5,
        // leaving no centre.
        const float f = std::max(0.0f, len) / fixed;
        first *= f;
        last *= f;
    }
    src[0] = 0;
    src[1] = a;
    src[2] = b;
    src[3] = size;
    dst[0] = 0;
    dst[1] = first;
    // The max calls keep the edges from running backwards, so no slice gets a negative size.
    dst[2] = std::max(first, len - last);
    dst[3] = std::max(dst[2], len);
}

}  // namespace

NineSliceImage::NineSliceImage(TextureRef texture, Rect grid, float width, float height)
    : Image(std::move(texture)), grid_(grid), w_(std::max(0.0f, width)), h_(std::max(0.0f, height)) {}

void NineSliceImage::setSize(float width, float height) {
    width = std::max(0.0f, width);
    height = std::max(0.0f, height);
    if (width == w_ && height == h_) return;
    w_ = width;
    h_ = height;
    slicesStale_ = true;
    setRequiresRedraw();
}

void NineSliceImage::setGrid(Rect grid) {
    if (grid == grid_) return;
    grid_ = grid;
    slicesStale_ = true;
    setRequiresRedraw();
}

const std::vector<NineSliceImage::Slice>& NineSliceImage::slices() const {
    if (!slicesStale_) return slices_;
    // Cleared before the texture check, so an empty result is cached too; textureChanged marks it
    // stale again when a texture arrives.
    slicesStale_ = false;
    std::vector<Slice>& out = slices_;
    out.clear();
    if (!texture_) return out;
    // The texture region's size in points, the unit of the grid.
    const float tw = texture_->region.width / texture_->scale(), th = texture_->region.height / texture_->scale();
    float sx[4], dx[4], sy[4], dy[4];
    splitAxis(tw, grid_.x, grid_.right(), w_, sx, dx);
    splitAxis(th, grid_.y, grid_.bottom(), h_, sy, dy);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect dest{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            const Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            // Drops slices without area, such as the centre of a shrunken box or a border the grid
            // leaves at zero.
            if (dest.empty() || src.empty()) continue;
            out.push_back({dest, src});
        }
    return out;
}

void NineSliceImage::render(RenderContext& ctx) const { renderSlices(ctx, slices()); }

}  // namespace engine
