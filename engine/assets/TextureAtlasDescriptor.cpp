// Sparrow TextureAtlas XML parsing with validation of every SubTexture entry.
#include "engine/assets/TextureAtlasDescriptor.h"

#include "engine/assets/XmlAttributes.h"
#include "engine/core/Log.h"

#include <unordered_set>

namespace engine {

// Reads a Sparrow atlas document in two stages. Failures of the document as a whole (bad XML,
// wrong root, no imagePath) are logged and end the parse with nullopt. After that each SubTexture
// is checked by itself, and a bad one is only counted and skipped, so a valid document with no
// usable entries still returns an atlas with an empty list.
std::optional<TextureAtlasDescriptor> TextureAtlasDescriptor::parse(std::string_view xml,
                                                                    std::string_view sourceName) {
    const std::string source(sourceName);
    pugi::xml_document doc;
    std::string error;
    if (!parseXmlText(xml, doc, error)) {
        log("texture atlas " + source + ": " + error);
        return std::nullopt;
    }
    const pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        log("texture atlas " + source + ": no <TextureAtlas> element");
        return std::nullopt;
    }
    TextureAtlasDescriptor atlas;
    atlas.imagePath = root.attribute("imagePath").value();
    if (atlas.imagePath.empty()) {
        log("texture atlas " + source + ": no imagePath");
        return std::nullopt;
    }

    std::unordered_set<std::string> names;
    int rejected = 0;
    std::string firstProblem;
    // Keeps only the first reason and a count, so a badly broken file gives one summary line
    // instead of one per entry.
    auto reject = [&](const std::string& what) {
        if (rejected++ == 0) firstProblem = what;
    };
    for (const pugi::xml_node node : root.children("SubTexture")) {
        SubTextureEntry entry;
        entry.name = node.attribute("name").value();
        if (entry.name.empty()) {
            reject("a SubTexture without a name");
            continue;
        }
        // No fallback is passed, so an absent attribute and a malformed one both come back as
        // nullopt.
        const auto x = numberAttribute(node, "x"), y = numberAttribute(node, "y");
        const auto w = numberAttribute(node, "width"), h = numberAttribute(node, "height");
        if (!x || !y || !w || !h) {
            reject("\"" + entry.name + "\" has a missing or malformed x, y, width or height");
            continue;
        }
        // Zero is a valid position but not a valid size.
        if (*x < 0 || *y < 0 || *w <= 0 || *h <= 0) {
            reject("\"" + entry.name + "\" has a negative position or an empty size");
            continue;
        }
        if (node.attribute("rotated").as_bool(false)) {
            reject("\"" + entry.name + "\" is rotated (not supported)");
            continue;
        }
        entry.x = static_cast<float>(*x);
        entry.y = static_cast<float>(*y);
        entry.width = static_cast<float>(*w);
        entry.height = static_cast<float>(*h);
        // One frame attribute is enough to give the entry a frame. The absent ones default to
        // offset 0 and the region's own size: a 30x40 region with only frameX="-2" gets the frame
        // (-2, 0, 30, 40). Frame offsets may be negative; frame sizes must be positive.
        if (node.attribute("frameX") || node.attribute("frameY") || node.attribute("frameWidth") ||
            node.attribute("frameHeight")) {
            const auto fx = numberAttribute(node, "frameX", 0.0), fy = numberAttribute(node, "frameY", 0.0);
            const auto fw = numberAttribute(node, "frameWidth", *w), fh = numberAttribute(node, "frameHeight", *h);
            if (!fx || !fy || !fw || !fh || *fw <= 0 || *fh <= 0) {
                reject("\"" + entry.name + "\" has a malformed frame");
                continue;
            }
            entry.hasFrame = true;
            entry.frameX = static_cast<float>(*fx);
            entry.frameY = static_cast<float>(*fy);
            entry.frameWidth = static_cast<float>(*fw);
            entry.frameHeight = static_cast<float>(*fh);
        }
        // This check comes last so that only accepted entries claim a name: a malformed "hero"
        // followed by a good "hero" keeps the good one, while of two good ones the first wins.
        if (!names.insert(entry.name).second) {
            reject("\"" + entry.name + "\" appears twice");
            continue;
        }
        atlas.subTextures.push_back(std::move(entry));
    }
    if (rejected > 0) {
        log("texture atlas " + source + ": skipped " + std::to_string(rejected) + " bad SubTexture entr" +
            (rejected == 1 ? "y" : "ies") + " (first: " + firstProblem + ")");
    }
    return atlas;
}

}  // namespace engine
