// Builds bitmap fonts from BMFont descriptors and answers glyphs at any size.
#include "engine/text/BitmapFont.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// Turns a parsed descriptor and its page textures into a font whose metrics are divided by the
// page scale once, while building, and multiplied by a size factor on lookup. fromXml parses and
// hands over to create, which fills the glyph and kerning maps; after that, glyph and kerning only
// read them. A kerning pair is keyed with its first character in the high 32 bits and its second
// in the low 32, so AV and VA stay distinct.
std::uint64_t pairKey(char32_t a, char32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

// Page pixels per point of a page texture (1 when the page does not say).
float pixelScale(const TextureRef& page) {
    // The null test must come first because the scale is read through the page; create divides by
    // the result, so a zero or negative scale becomes 1.
    return page && page->scale() > 0 ? page->scale() : 1.0f;
}

}  // namespace

std::unique_ptr<BitmapFont> BitmapFont::create(std::string name, const BMFontDescriptor& descriptor,
                                               std::vector<TextureRef> pages, std::string_view sourceName) {
    const std::string source(sourceName);
    if (name.empty()) name = descriptor.face;
    // Missing trailing pages become null textures, so their glyphs can be looked up by page id and
    // left out below.
    if (pages.size() < descriptor.pageFiles.size()) pages.resize(descriptor.pageFiles.size());
    bool anyPage = false;
    for (const TextureRef& page : pages) anyPage = anyPage || page != nullptr;
    if (!anyPage) {
        log("bitmap font " + source + ": no page texture");
        return nullptr;
    }
    std::unique_ptr<BitmapFont> font(new BitmapFont(std::move(name)));
    // All pages of one font share a scale; the first usable page decides it.
    float scale = 1;
    for (const TextureRef& page : pages) {
        if (page) {
            scale = pixelScale(page);
            break;
        }
    }
    font->lineHeight_ = descriptor.lineHeight / scale;
    font->base_ = descriptor.base / scale;
    // factor() divides by the native size, so a descriptor without a positive size borrows the
    // line height.
    font->nativeSize_ = descriptor.size > 0 ? descriptor.size / scale : font->lineHeight_;

    int outside = 0;
    std::string firstOutside;
    for (const BMFontChar& c : descriptor.chars) {
        const TextureRef& page = pages[static_cast<std::size_t>(c.page)];
        Glyph glyph;
        glyph.xOffset = c.xOffset / scale;
        glyph.yOffset = c.yOffset / scale;
        glyph.width = c.width / scale;
        glyph.height = c.height / scale;
        glyph.xAdvance = c.xAdvance / scale;
        // A glyph without area, such as a space, skips the page test and keeps a null texture, but
        // is still stored for its advance.
        if (c.width > 0 && c.height > 0) {
            // Compared in page pixels: a page 128 points wide at scale 2 has 256, so x 240 with
            // width 16 passes and width 17 does not. The 0.01 absorbs float rounding.
            const bool inside = page && c.x + c.width <= page->width() * scale + 0.01f &&
                                c.y + c.height <= page->height() * scale + 0.01f;
            if (!inside) {
                if (outside++ == 0) firstOutside = std::to_string(static_cast<std::uint32_t>(c.id));
                continue;
            }
            glyph.texture = Texture::subTexture(page, Rect{c.x / scale, c.y / scale, glyph.width, glyph.height});
            if (!glyph.texture) continue;
        }
        // emplace keeps the first glyph when a character id repeats, while a repeated kerning pair
        // below takes the last amount.
        font->chars_.emplace(c.id, std::move(glyph));
    }
    if (outside > 0) {
        log("bitmap font " + source + ": " + std::to_string(outside) +
            " glyph(s) lie outside their page or on a missing page and are left out (first: char " + firstOutside +
            ")");
    }
    for (const BMFontKerning& k : descriptor.kernings) font->kernings_[pairKey(k.first, k.second)] = k.amount / scale;
    font->pages_ = std::move(pages);
    return font;
}

std::unique_ptr<BitmapFont> BitmapFont::fromXml(std::string name, std::string_view xml, TextureRef page,
                                                std::string_view sourceName) {
    const auto descriptor = BMFontDescriptor::parse(xml, sourceName);
    if (!descriptor) return nullptr;
    return create(std::move(name), *descriptor, {std::move(page)}, sourceName);
}

std::optional<Glyph> BitmapFont::glyph(char32_t c, float size) {
    const auto it = chars_.find(c);
    if (it == chars_.end()) {
        reportMissingGlyph(c);
        return std::nullopt;
    }
    // With a native size of 32, asking for 16 gives a factor of 0.5, so an advance of 20 comes
    // back as 10.
    return it->second.scaled(factor(size));
}

float BitmapFont::kerning(char32_t first, char32_t second, float size) {
    if (kernings_.empty()) return 0;
    const auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second * factor(size);
}

}  // namespace engine
