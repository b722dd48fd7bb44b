// A texture atlas: one page and the named textures cut from it by a Sparrow descriptor.
#pragma once

#include "engine/assets/TextureAtlasDescriptor.h"
#include "engine/display/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextureAtlas {
public:
    TextureAtlas() = default;
    // One texture per entry. Entries whose region does not lie inside the page are logged
    // (naming the entry and `sourceName`) and left out, so their names answer "absent".
    static TextureAtlas build(const TextureAtlasDescriptor& descriptor, std::shared_ptr<TexturePage> page,
                              std::string_view sourceName);

    TextureRef getTexture(const std::string& name) const;
    // Names starting with `prefix`, sorted.
    std::vector<std::string> names(const std::string& prefix = "") const;
    const std::map<std::string, TextureRef>& textures() const { return textures_; }
    const std::shared_ptr<TexturePage>& page() const { return page_; }

private:
    std::shared_ptr<TexturePage> page_;
    std::map<std::string, TextureRef> textures_;
};

}  // namespace engine
