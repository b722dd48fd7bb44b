// The renderer interface: frames of draw lists, drawings into textures, and per-frame counts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

class Stage;
class TexturePage;

struct FrameStats {
    int drawCalls = 0;
    int quads = 0;
};

class RenderBackend {
public:
    RenderBackend();
    virtual ~RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    // Unique per backend ever made: a cached drawing made by one backend is not reused by another.
    uint64_t serial() const { return serial_; }

    virtual void beginFrame(int pixelWidth, int pixelHeight, Color clear) = 0;
    virtual void submit(const DrawList& list) = 0;
    virtual void endFrame() = 0;
    // Draws what `fill` appends (positions in the new texture's pixels) into a transparent w x h texture and
    // returns it as a page with its pixels on the CPU (straight alpha). Used by flattening and filters.
    virtual std::shared_ptr<TexturePage> renderToTexture(int pixelWidth, int pixelHeight,
                                                         const std::function<void(DrawList&)>& fill) = 0;
    virtual FrameStats lastFrameStats() const = 0;
    // The size the next frame is drawn at, in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    // Forgets every GPU texture; the next frame uploads again from the pages' CPU pixels (lost context).
    virtual void releaseGpuTextures() {}

    // One whole frame of `stage`, its logical size scaled to the output.
    void render(const Stage& stage);

private:
    uint64_t serial_;
    DrawList frameList_;
};

}  // namespace engine
