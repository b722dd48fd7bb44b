// The face a text field draws with: glyph metrics and textures at a requested size.
#pragma once

#include "engine/display/Texture.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace engine {

// One glyph at one size, in points. Offsets are from the pen position at the top of the
// line; `texture` is nullptr for glyphs with nothing to draw (a space).
struct Glyph {
    TextureRef texture;
    float xOffset = 0, yOffset = 0, width = 0, height = 0, xAdvance = 0;

    // The same glyph with its metrics multiplied by `k` (a size over the native size).
    Glyph scaled(float k) const {
        Glyph g = *this;
        g.xOffset *= k;
        g.yOffset *= k;
        g.width *= k;
        g.height *= k;
        g.xAdvance *= k;
        return g;
    }
};

// Base of BitmapFont and TrueTypeFont. Sizes are in points; a size <= 0 means the font's
// native size.
class Font {
public:
    explicit Font(std::string name) : name_(std::move(name)) {}
    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    // Bitmap fonts are drawn without smoothing so their pixels stay crisp.
    virtual bool smoothing() const = 0;
    virtual float nativeSize() const = 0;
    virtual float lineHeight(float size) = 0;
    // Distance from the top of a line to the baseline.
    virtual float baseline(float size) = 0;
    // nullopt when the font has no such glyph (reported once per font and character).
    virtual std::optional<Glyph> glyph(char32_t c, float size) = 0;
    virtual float kerning(char32_t /*first*/, char32_t /*second*/, float /*size*/) { return 0; }
    // Called before a layout asks for the glyphs of `text`, so a font that renders on
    // demand can add them all to its page in one go.
    virtual void prepare(std::u32string_view /*text*/, float /*size*/) {}
    float resolvedSize(float size) const { return size > 0 ? size : nativeSize(); }

protected:
    // Logs "font <name> has no glyph U+XXXX" the first time only.
    void reportMissingGlyph(char32_t c);

private:
    std::string name_;
    std::unordered_set<char32_t> reportedMissing_;
};

}  // namespace engine
