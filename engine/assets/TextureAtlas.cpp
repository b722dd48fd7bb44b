// Cutting an atlas page into named textures, refusing regions outside the page.
#include "engine/assets/TextureAtlas.h"

#include "engine/core/Log.h"

namespace engine {

// Turns parsed descriptor entries into named textures that share one page, then answers lookups
// from a sorted map. A null page yields an empty atlas. Bad entries are skipped one at a time, so
// the rest of the atlas stays usable.
TextureAtlas TextureAtlas::build(const TextureAtlasDescriptor& descriptor, std::shared_ptr<TexturePage> page,
                                 std::string_view sourceName) {
    TextureAtlas atlas;
    atlas.page_ = page;
    if (!page) return atlas;
    const float pw = static_cast<float>(page->pixelWidth()), ph = static_cast<float>(page->pixelHeight());
    const float scale = page->scale();
    for (const SubTextureEntry& e : descriptor.subTextures) {
        // Touching the edge is allowed: on a 256-pixel page, x 200 with width 56 passes and width
        // 57 is dropped. Negative positions aren't tested here because parse() has already
        // rejected them.
        if (e.x + e.width > pw || e.y + e.height > ph) {
            log("texture atlas " + std::string(sourceName) + ": \"" + e.name + "\" lies outside its " +
                std::to_string(page->pixelWidth()) + "x" + std::to_string(page->pixelHeight()) +
                " page and is left out");
            continue;
        }
        std::optional<Rect> frame;
        // The frame is divided by the page scale, while the region below is passed in page pixels.
        if (e.hasFrame) frame = Rect{e.frameX / scale, e.frameY / scale, e.frameWidth / scale, e.frameHeight / scale};
        TextureRef texture = Texture::fromRegion(page, Rect{e.x, e.y, e.width, e.height}, frame, e.name.c_str());
        if (texture) atlas.textures_.emplace(e.name, std::move(texture));
    }
    return atlas;
}

TextureRef TextureAtlas::getTexture(const std::string& name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

std::vector<std::string> TextureAtlas::names(const std::string& prefix) const {
    std::vector<std::string> out;
    // The map is sorted, so names sharing a prefix are adjacent and the walk can stop at the first
    // mismatch.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end() && it->first.starts_with(prefix); ++it) {
        out.push_back(it->first);
    }
    return out;
}

}  // namespace engine
