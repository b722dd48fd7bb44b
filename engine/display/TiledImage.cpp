// Tiled images: one quad per whole or cut tile.
#include "engine/display/TiledImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"

namespace engine {

// Fills a box with copies of a texture, row by row from the top left, adding one quad per tile.
// The constructor and setters keep the box sizes non-negative and the tile scale positive, which
// the loops in render rely on to advance.
TiledImage::TiledImage(TextureRef texture, float width, float height, float tileScale)
    : Image(std::move(texture)), w_(std::max(0.0f, width)), h_(std::max(0.0f, height)), tileScale_(tileScale > 0 ? tileScale : 1.0f) {}

void TiledImage::setSize(float width, float height) {
    w_ = std::max(0.0f, width);
    h_ = std::max(0.0f, height);
    setRequiresRedraw();
}

void TiledImage::setTileScale(float s) {
    tileScale_ = s > 0 ? s : 1.0f;
    setRequiresRedraw();
}

void TiledImage::render(RenderContext& ctx) const {
    if (!texture_ || !texture_->page || w_ <= 0 || h_ <= 0) return;
    float tw = texture_->region.width / texture_->scale() * tileScale_;
    float th = texture_->region.height / texture_->scale() * tileScale_;
    if (tw <= 0 || th <= 0) return;
    // A degenerate tile size must not turn one background into millions of quads.
    constexpr float kMaxTiles = 65536;
    const float count = std::ceil(w_ / tw) * std::ceil(h_ / th);
    if (count > kMaxTiles) {
        // Growing both sides by the square root brings the count back to about the limit: 1-point
        // tiles in a 1000 x 1000 box would be 1,000,000, so they grow to 3.90625 points, 256 per
        // side.
        const float grow = std::sqrt(count / kMaxTiles);
        tw *= grow;
        th *= grow;
    }
    const Rect uv = texture_->uvRect();
    const bool smooth = smoothingFor(texture_->page.get());
    for (float y = 0; y < h_; y += th) {
        const float hh = std::min(th, h_ - y);
        for (float x = 0; x < w_; x += tw) {
            // The last column is cut, and its texture width shrinks by the same fraction: 40-point
            // tiles in a width of 100 leave 20, drawn with half the region.
            const float ww = std::min(tw, w_ - x);
            ctx.addQuad(texture_->page.get(), {x, y, ww, hh}, {uv.x, uv.y, uv.width * ww / tw, uv.height * hh / th}, color_,
                        smooth);
        }
    }
}

}  // namespace engine
