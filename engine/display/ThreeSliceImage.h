// An image cut in three along one axis: the two caps keep their size, the middle stretches.
#pragma once

#include "engine/display/Image.h"

namespace engine {

enum class Direction { Horizontal, Vertical };

// Across the slicing axis the image keeps the texture's size. When `length` is shorter than both caps,
// they shrink in proportion and the middle vanishes.
class ThreeSliceImage : public Image {
public:
    // cap1 / cap2: the fixed first and last caps along the axis, in texture points.
    ThreeSliceImage(TextureRef texture, Direction direction, float cap1, float cap2, float length);
    // The same cut given as where the stretchable region starts and how long it is (texture points).
    static std::unique_ptr<ThreeSliceImage> fromStretchRegion(TextureRef texture, Direction direction,
                                                              float stretchStart, float stretchSize, float length);

    void setLength(float length);
    float length() const { return length_; }
    Direction direction() const { return direction_; }
    float cap1() const { return cap1_; }
    float cap2() const { return cap2_; }

    // Worked out again only when the length or the texture changed.
    using Slice = ImageSlice;
    const std::vector<Slice>& slices() const;

    void render(RenderContext& ctx) const override;

protected:
    void textureChanged() override { slicesStale_ = true; }
    Rect localContentBounds() const override;

private:
    Direction direction_;
    float cap1_, cap2_, length_;
    mutable std::vector<Slice> slices_;
    mutable bool slicesStale_ = true;
};

}  // namespace engine
