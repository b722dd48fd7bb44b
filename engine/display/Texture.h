// A texture: a region of a texture page, optionally trimmed, measured in points.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Geometry.h"
#include "engine/display/TexturePage.h"

namespace engine {

class Texture;
using TextureRef = std::shared_ptr<const Texture>;

// `region` is in page pixels. `frame`, when set, is the untrimmed size in points with the offset of the
// region inside it as a packer writes it (frame.x/y are usually zero or negative): the region is drawn at
// (-frame.x, -frame.y) inside a box of frame.width x frame.height.
class Texture {
public:
    std::shared_ptr<TexturePage> page;
    Rect region;
    std::optional<Rect> frame;

    // The whole page; nullptr for a null page.
    static TextureRef fromPage(std::shared_ptr<TexturePage> page);
    // A region given in the parent's points relative to the parent's region. A region that is not inside
    // the parent gives one log line and nullptr. `frame` is in points as above.
    static TextureRef subTexture(const TextureRef& parent, Rect regionInPoints, std::optional<Rect> frame = std::nullopt);
    // A region in page pixels (what atlas descriptors give). Outside the page: one log line and nullptr.
    static TextureRef fromRegion(std::shared_ptr<TexturePage> page, Rect regionPixels,
                                 std::optional<Rect> frame = std::nullopt, const char* name = nullptr);

    float scale() const { return page ? page->scale() : 1.0f; }
    // Size in points: the frame's if trimmed, otherwise the region's.
    float width() const { return frame ? frame->width : region.width / scale(); }
    float height() const { return frame ? frame->height : region.height / scale(); }
    // Where the region's pixels sit inside width() x height(), in points.
    Rect drawRect() const {
        const float ox = frame ? -frame->x : 0.0f, oy = frame ? -frame->y : 0.0f;
        return {ox, oy, region.width / scale(), region.height / scale()};
    }
    // The region in normalised page coordinates.
    Rect uvRect() const;
};

}  // namespace engine
