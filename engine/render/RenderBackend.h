// The renderer interface: frames of draw lists, drawings into textures, and per-frame counts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

class Stage;
class TexturePage;

struct FrameStats {
    int drawCalls = 0;
    int quads = 0;
};

// What a drawing into a texture is made of: `fill` appends quads, in the new texture's pixels.
using DrawingFill = FunctionRef<void(DrawList&)>;

// How a drawing into a texture is kept.
struct DrawingOptions {
    // A drawing this backend made before at the same size: drawn into again instead of making another.
    std::shared_ptr<TexturePage> reuse;
    // The caller works on the pixels (a filter): the drawing comes back with them on the CPU.
    bool needPixels = false;
};

class RenderBackend {
public:
    RenderBackend();
    virtual ~RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    // Unique per backend ever made: a cached drawing made by one backend is not reused by another.
    uint64_t serial() const { return serial_; }
    // Moves on whenever what this backend holds was lost or made anew (a device reset, a new output):
    // cached drawings made before are redrawn and the next frame is drawn in full.
    uint64_t generation() const { return generation_; }

    virtual void beginFrame(int pixelWidth, int pixelHeight, Color clear) = 0;
    virtual void submit(const DrawList& list) = 0;
    virtual void endFrame() = 0;
    // Draws what `fill` appends into a transparent w x h texture. A GPU backend keeps it as a render
    // target (premultiplied, no CPU pixels) unless the pixels are asked for; otherwise the page holds
    // its pixels on the CPU with straight alpha. Used by flattening and filters.
    virtual std::shared_ptr<TexturePage> renderToTexture(int pixelWidth, int pixelHeight, DrawingFill fill,
                                                         const DrawingOptions& options = {}) = 0;
    virtual FrameStats lastFrameStats() const = 0;
    // The size the next frame is drawn at, in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    // Forgets every GPU texture; the next frame uploads again from the pages' CPU pixels and redraws
    // the drawings that were kept on the GPU (lost context).
    virtual void releaseGpuTextures() { invalidate(); }

    // One whole frame of `stage`, its logical size scaled to the output.
    void render(const Stage& stage);

protected:
    void invalidate() { ++generation_; }
    // A cleared draw list for one drawing into a texture, kept for the next one; drawings made while it
    // is being filled get lists of their own. Pair with releaseDrawingList.
    DrawList& acquireDrawingList();
    void releaseDrawingList();

private:
    uint64_t serial_;
    uint64_t generation_ = 1;
    DrawList frameList_;
    std::vector<std::unique_ptr<DrawList>> drawingLists_;
    size_t drawingDepth_ = 0;
};

}  // namespace engine
