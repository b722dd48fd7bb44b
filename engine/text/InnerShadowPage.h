// The inner-shadow mask of a glyph page: where each glyph is not covered by itself moved by an offset.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "engine/core/Geometry.h"
#include "engine/display/TexturePage.h"

namespace engine {

// A page of the same size as the glyph page, white, whose alpha is a(p) x (1 - a(p - offset)) inside
// each glyph region asked for: drawn over the text with the glyphs' own rectangles and coordinates and
// tinted with the shadow colour, it darkens the edges that face away from the light, as an inner drop
// shadow does, without drawing the text into a render target. Regions are computed when first asked
// for; when the glyph page changes (a font adding glyphs) everything starts over and `generation()`
// moves on, so the fields that use the mask ask for their regions again.
class InnerShadowPage {
public:
    // The one mask of `source` for the offset in texels, made on first use and kept with the page.
    static std::shared_ptr<InnerShadowPage> of(const std::shared_ptr<TexturePage>& source, int dx, int dy);

    InnerShadowPage(std::weak_ptr<TexturePage> source, int dx, int dy);

    // Starts over when the glyph page changed since the last call (cheap when it did not).
    void sync();
    // Computes a glyph region (page pixels) unless it is done already.
    void prepare(const Rect& region);
    uint64_t generation() const { return generation_; }
    // The mask's pixels; nullptr once the glyph page is gone.
    const TexturePage* page() const { return mask_.get(); }

private:
    std::weak_ptr<TexturePage> source_;
    int dx_, dy_;
    std::shared_ptr<TexturePage> mask_;
    uint64_t sourceVersion_ = 0;
    uint64_t generation_ = 0;
    std::unordered_set<uint64_t> done_;
};

}  // namespace engine
