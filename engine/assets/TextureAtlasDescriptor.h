// The contents of a Sparrow TextureAtlas XML file, parsed and validated, before any page is loaded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One <SubTexture>: its region on the page and the optional trim frame, in page pixels.
struct SubTextureEntry {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;
    bool hasFrame = false;
    float frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

// <TextureAtlas imagePath="page.png"><SubTexture name x y width height [frameX ...]/>...</TextureAtlas>
struct TextureAtlasDescriptor {
    std::string imagePath;
    std::vector<SubTextureEntry> subTextures;

    // Entries with missing or malformed numbers, negative or empty sizes, no name, a
    // duplicate name or rotation (which we do not pack) are left out with one log line
    // naming the file; a document that is not an atlas at all gives nullopt and a log line.
    static std::optional<TextureAtlasDescriptor> parse(std::string_view xml, std::string_view sourceName);
};

}  // namespace engine
