// Image drawing: one quad with the trimmed region placed inside its frame.
#include "engine/display/Image.h"

#include "engine/render/RenderContext.h"

namespace engine {

Image::Image(TextureRef texture) : texture_(std::move(texture)) {}

void Image::setTexture(TextureRef texture) {
    if (texture_ == texture) return;
    texture_ = std::move(texture);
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

}  // namespace engine
