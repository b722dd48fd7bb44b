// Three-slice geometry along one axis; the other axis keeps the texture's size.
#include "engine/display/ThreeSliceImage.h"

#include <algorithm>

#include "engine/render/RenderContext.h"

namespace engine {

// Cuts a texture into at most three strips along one axis and fits them to a given length.
// slices() keeps its result and works it out again only while `slicesStale_` is set, which
// setLength and a texture change do; render passes that result to renderSlices. Negative caps and
// lengths are raised to zero on the way in.
ThreeSliceImage::ThreeSliceImage(TextureRef texture, Direction direction, float cap1, float cap2, float length)
    : Image(std::move(texture)),
      direction_(direction),
      cap1_(std::max(0.0f, cap1)),
      cap2_(std::max(0.0f, cap2)),
      length_(std::max(0.0f, length)) {}

std::unique_ptr<ThreeSliceImage> ThreeSliceImage::fromStretchRegion(TextureRef texture, Direction direction,
                                                                    float stretchStart, float stretchSize, float length) {
    float along = 0;
    if (texture)
        along = (direction == Direction::Horizontal ? texture->region.width : texture->region.height) / texture->scale();
    // The second cap is what remains after the stretch region: 30 points with a start of 10 and a
    // size of 12 leave 8.
    const float cap2 = std::max(0.0f, along - stretchStart - stretchSize);
    return std::make_unique<ThreeSliceImage>(std::move(texture), direction, stretchStart, cap2, length);
}

void ThreeSliceImage::setLength(float length) {
    // Clamping comes before the comparison, so a negative length on an image of length 0 counts as
    // no change.
    length = std::max(0.0f, length);
    if (length == length_) return;
    length_ = length;
    slicesStale_ = true;
    setRequiresRedraw();
}

Rect ThreeSliceImage::localContentBounds() const {
    if (!texture_) return {};
    const float tw = texture_->region.width / texture_->scale(), th = texture_->region.height / texture_->scale();
    return direction_ == Direction::Horizontal ? Rect{0, 0, length_, th} : Rect{0, 0, tw, length_};
}

const std::vector<ThreeSliceImage::Slice>& ThreeSliceImage::slices() const {
    if (!slicesStale_) return slices_;
    slicesStale_ = false;
    std::vector<Slice>& out = slices_;
    out.clear();
    if (!texture_) return out;
    const float tw = texture_->region.width / texture_->scale(), th = texture_->region.height / texture_->scale();
    const bool horizontal = direction_ == Direction::Horizontal;
    const float along = horizontal ? tw : th, across = horizontal ? th : tw;
    // The first cap takes its share first: caps of 20 and 20 on a 30-point texture become 20 and
    // 10.
    const float c1 = std::min(cap1_, along), c2 = std::min(cap2_, along - c1);
    float d1 = c1, d2 = c2;
    if (c1 + c2 > length_ && c1 + c2 > 0) {
        // Caps of 10 and 20 in a length of 15 give f = 0.5, so they are drawn 5 and 10 long.
        const float f = length_ / (c1 + c2);
        d1 *= f;
        d2 *= f;
    }
    const float src[4] = {0, c1, along - c2, along};
    // With 30 texture points, caps 10 and 8 and length 100, the cuts are 0, 10, 22, 30 in the
    // texture and 0, 10, 92, 100 on screen. The max keeps the third cut from falling before the
    // second.
    const float dst[4] = {0, d1, std::max(d1, length_ - d2), std::max(d1, length_ - d2) + d2};
    for (int i = 0; i < 3; ++i) {
        const float sl = src[i + 1] - src[i], dl = dst[i + 1] - dst[i];
        if (sl <= 0 || dl <= 0) continue;
        if (horizontal)
            out.push_back({{dst[i], 0, dl, across}, {src[i], 0, sl, across}});
        else
            out.push_back({{0, dst[i], across, dl}, {0, src[i], across, sl}});
    }
    return out;
}

void ThreeSliceImage::render(RenderContext& ctx) const { renderSlices(ctx, slices()); }

}  // namespace engine
