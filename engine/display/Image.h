// An image: one texture drawn at its natural size in points, tinted and with optional smoothing.
#pragma once

#include <optional>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Texture.h"

namespace engine {

// One piece of a sliced image: where it is drawn and which part of the
// texture it shows (both in points; the source relative to the texture).
struct ImageSlice {
    Rect dest, source;
};

// A null texture draws nothing and measures 0 x 0.
class Image : public DisplayObject {
public:
    explicit Image(TextureRef texture = nullptr);

    void setTexture(TextureRef texture);
    const TextureRef& texture() const { return texture_; }
    // Multiplies the texture's colours (white = unchanged); its alpha multiplies too.
    void setColor(Color c);
    Color color() const { return color_; }
    // Overrides the page's smoothing for this image (bitmap-like art may want it off).
    void setSmoothing(bool on);
    bool smoothing() const;

    void render(RenderContext& ctx) const override;

protected:
    Rect localContentBounds() const override;
    // After setTexture gave another texture (derived images cache what they work out from it).
    virtual void textureChanged() {}
    bool smoothingFor(const TexturePage* page) const { return smoothing_ ? *smoothing_ : (page && page->smoothing); }
    // Draws each slice as one quad of this image's texture.
    void renderSlices(RenderContext& ctx, const std::vector<ImageSlice>& slices) const;

    TextureRef texture_;
    Color color_;
    std::optional<bool> smoothing_;
};

}  // namespace engine
