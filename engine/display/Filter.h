// The base of effects computed over an object's drawing (drop shadow, colour matrix).
#pragma once

#include <cstdint>

#include "engine/display/DisplayChanges.h"
#include "engine/display/ImageData.h"

namespace engine {

// A filter works on the object's drawing rendered into a texture and read back (SDL's renderer has no
// shaders), so its result is cached on the object until the object, its subtree or the filter changes.
// Filters count their own changes: a cached drawing made at another version is rebuilt.
class Filter {
public:
    virtual ~Filter() = default;
    // Room around the content, in points, that the effect may draw into (a shadow's blur and offset).
    virtual float padding() const { return 0.0f; }
    // Changes `image` (straight alpha, content plus padding) in place; `pixelScale` is pixels per point.
    virtual void apply(ImageData& image, float pixelScale) const = 0;
    // Moves on with every change of the parameters.
    uint64_t version() const { return version_; }

protected:
    void changed() {
        ++version_;
        DisplayChanges::note();
    }

private:
    uint64_t version_ = 1;
};

}  // namespace engine
