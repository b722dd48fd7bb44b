// A bitmap font: BMFont metrics over page textures, drawn without smoothing at any size.
#pragma once

#include "engine/text/BMFontDescriptor.h"
#include "engine/text/Font.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Glyph metrics are kept in points at the native size (page pixels over the page's scale)
// and scaled by size / native size when a field asks for another size.
class BitmapFont : public Font {
public:
    // `pages[i]` is the texture of page id i (a whole page or an atlas region). Glyphs whose
    // region falls outside their page are left out with one log line; nullptr when there
    // is no usable page.
    static std::unique_ptr<BitmapFont> create(std::string name, const BMFontDescriptor& descriptor,
                                              std::vector<TextureRef> pages, std::string_view sourceName);
    // Parses a one-page descriptor and builds the font over `page`; nullptr on failure.
    static std::unique_ptr<BitmapFont> fromXml(std::string name, std::string_view xml, TextureRef page,
                                               std::string_view sourceName);

    bool smoothing() const override { return false; }
    float nativeSize() const override { return nativeSize_; }
    float lineHeight(float size) override { return lineHeight_ * factor(size); }
    float baseline(float size) override { return base_ * factor(size); }
    std::optional<Glyph> glyph(char32_t c, float size) override;
    float kerning(char32_t first, char32_t second, float size) override;

    bool hasGlyph(char32_t c) const { return chars_.count(c) != 0; }
    std::size_t glyphCount() const { return chars_.size(); }
    const std::vector<TextureRef>& pages() const { return pages_; }

private:
    explicit BitmapFont(std::string name) : Font(std::move(name)) {}
    float factor(float size) const { return size > 0 ? size / nativeSize_ : 1.0f; }

    std::vector<TextureRef> pages_;
    std::unordered_map<char32_t, Glyph> chars_;  // at the native size
    std::unordered_map<std::uint64_t, float> kernings_;
    float nativeSize_ = 1;
    float lineHeight_ = 0;
    float base_ = 0;
};

}  // namespace engine
