// Image drawing: one quad with the trimmed region placed inside its frame.
#include "engine/display/Image.h"

#include "engine/render/RenderContext.h"

namespace engine {

// Draws a texture, either as one quad in render or as several through renderSlices, which derived
// images feed with their own geometry. The setters store state and ask for a redraw; a new texture
// also runs the textureChanged hook first, so derived caches are marked before the next drawing.
// Smoothing is resolved at drawing time from this image's override or, without one, from the page.
Image::Image(TextureRef texture) : texture_(std::move(texture)) {}

void Image::setTexture(TextureRef texture) {
    if (texture_ == texture) return;
    texture_ = std::move(texture);
    textureChanged();
    setRequiresRedraw();
}

void Image::setColor(Color c) {
    if (color_ == c) return;
    color_ = c;
    setRequiresRedraw();
}

void Image::setSmoothing(bool on) {
    smoothing_ = on;
    setRequiresRedraw();
}

bool Image::smoothing() const { return smoothingFor(texture_ ? texture_->page.get() : nullptr); }

Rect Image::localContentBounds() const {
    if (!texture_) return {};
    return {0, 0, texture_->width(), texture_->height()};
}

void Image::render(RenderContext& ctx) const {
    if (!texture_ || !texture_->page) return;
    ctx.addQuad(texture_->page.get(), texture_->drawRect(), texture_->uvRect(), color_, smoothingFor(texture_->page.get()));
}

void Image::renderSlices(RenderContext& ctx, const std::vector<ImageSlice>& slices) const {
    if (!texture_ || !texture_->page) return;
    const Rect uv = texture_->uvRect();
    // Region pixels divided by the scale give points, the unit the slices use.
    const float tw = texture_->region.width / texture_->scale(), th = texture_->region.height / texture_->scale();
    const bool smooth = smoothingFor(texture_->page.get());
    for (const ImageSlice& s : slices) {
        // Turns points into a fraction of the region, then into page coordinates. With tw = 40,
        // source.x = 10, uv.x = 0.5 and uv.width = 0.2, the left edge is 0.5 + 0.25 * 0.2 = 0.55.
        const Rect suv{uv.x + s.source.x / tw * uv.width, uv.y + s.source.y / th * uv.height, s.source.width / tw * uv.width,
                       s.source.height / th * uv.height};
        ctx.addQuad(texture_->page.get(), s.dest, suv, color_, smooth);
    }
}

}  // namespace engine
