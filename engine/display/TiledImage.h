// A texture repeated to fill a box, with partial tiles cut at the right and bottom edges.
#pragma once

#include "engine/display/Image.h"

namespace engine {

// Tiles are the texture's size times `tileScale`, laid from the box's top-left. Each tile is one quad of
// the same page, so the whole background is one draw call.
class TiledImage : public Image {
public:
    TiledImage(TextureRef texture, float width, float height, float tileScale = 1.0f);

    void setSize(float width, float height);
    float boxWidth() const { return w_; }
    float boxHeight() const { return h_; }
    void setTileScale(float s);
    float tileScale() const { return tileScale_; }

    void render(RenderContext& ctx) const override;

protected:
    Rect localContentBounds() const override { return {0, 0, w_, h_}; }

private:
    float w_, h_, tileScale_;
};

}  // namespace engine
