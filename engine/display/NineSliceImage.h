// An image cut in nine by a grid: corners keep their size, edges and centre stretch to the box.
#pragma once

#include "engine/display/Image.h"

namespace engine {

// `grid` is the stretchable centre in the texture's points. When the box is smaller than the fixed borders,
// the borders shrink in proportion and the centre vanishes.
class NineSliceImage : public Image {
public:
    NineSliceImage(TextureRef texture, Rect grid, float width, float height);

    void setSize(float width, float height);
    float boxWidth() const { return w_; }
    float boxHeight() const { return h_; }
    void setGrid(Rect grid);
    const Rect& grid() const { return grid_; }

    // One destination and source rectangle (both in points; source relative to the texture) per slice
    // that has an area, in drawing order (rows top to bottom, left to right). Worked out again only
    // when the size, the grid or the texture changed.
    using Slice = ImageSlice;
    const std::vector<Slice>& slices() const;

    void render(RenderContext& ctx) const override;

protected:
    void textureChanged() override { slicesStale_ = true; }
    Rect localContentBounds() const override { return {0, 0, w_, h_}; }

private:
    Rect grid_;
    float w_, h_;
    mutable std::vector<Slice> slices_;
    mutable bool slicesStale_ = true;
};

}  // namespace engine
