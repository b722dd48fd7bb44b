// A fixed-width font with round metrics, so layout expectations can be worked out by hand.
#pragma once

#include "engine/display/Texture.h"
#include "engine/display/TexturePage.h"
#include "engine/text/Font.h"

#include <string>

namespace testing_fonts {

// At size 10 (native): every glyph advances 10 and is 8 x 16 at offset (1, 2); lines are 20
// high. Other sizes scale linearly. '#' is absent; 'W' is 20 wide.
class MonoFont : public engine::Font {
public:
    MonoFont() : engine::Font("mono") {
        page_ = engine::TexturePage::blank(64, 64, 1.0f);
        texture_ = engine::Texture::fromPage(page_);
    }
    bool smoothing() const override { return false; }
    float nativeSize() const override { return 10; }
    float lineHeight(float size) override { return 20 * f(size); }
    float baseline(float size) override { return 16 * f(size); }
    std::optional<engine::Glyph> glyph(char32_t c, float size) override {
        ++glyphCalls;
        if (c == U'#') {
            reportMissingGlyph(c);
            return std::nullopt;
        }
        engine::Glyph g;
        g.xAdvance = (c == U'W' ? 20 : 10) * f(size);
        if (c != U' ') {
            g.texture = texture_;
            g.xOffset = 1 * f(size);
            g.yOffset = 2 * f(size);
            g.width = 8 * f(size);
            g.height = 16 * f(size);
        }
        return g;
    }
    int glyphCalls = 0;

private:
    float f(float size) const { return resolvedSize(size) / 10; }
    std::shared_ptr<engine::TexturePage> page_;
    engine::TextureRef texture_;
};

}  // namespace testing_fonts
