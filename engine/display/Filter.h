// The base of effects computed over an object's drawing (drop shadow, colour matrix).
#pragma once

#include <vector>

#include "engine/display/ImageData.h"

namespace engine {

// A filter works on the object's drawing rendered into a texture and read back (SDL's renderer has no
// shaders), so its result is cached on the object until the object or its subtree changes.
class Filter {
public:
    virtual ~Filter() = default;
    // Room around the content, in points, that the effect may draw into (a shadow's blur and offset).
    virtual float padding() const { return 0.0f; }
    // Changes `image` (straight alpha, content plus padding) in place; `pixelScale` is pixels per point.
    virtual void apply(ImageData& image, float pixelScale) const = 0;
    // The parameters as numbers: a cached drawing made with other parameters is rebuilt.
    virtual std::vector<float> fingerprint() const = 0;
};

}  // namespace engine
