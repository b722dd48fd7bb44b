// A backend that draws nothing and counts draw calls and quads per frame (tests and benchmarks).
#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

class CountingBackend : public RenderBackend {
public:
    explicit CountingBackend(int pixelWidth = 960, int pixelHeight = 640) : width_(pixelWidth), height_(pixelHeight) {}

    void setOutputSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    void beginFrame(int pixelWidth, int pixelHeight, Color clear) override;
    void submit(const DrawList& list) override;
    void endFrame() override;
    // Returns a transparent page of the size (the reused one when it fits); `fill` still runs so nested
    // drawings are exercised.
    std::shared_ptr<TexturePage> renderToTexture(int pixelWidth, int pixelHeight, DrawingFill fill,
                                                 const DrawingOptions& options = {}) override;
    FrameStats lastFrameStats() const override { return last_; }
    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }

    int framesDrawn() const { return frames_; }
    int texturesRendered() const { return rendered_; }
    // Quads appended to drawings into textures, over the backend's life.
    int64_t drawingQuads() const { return drawingQuads_; }

private:
    int width_, height_;
    FrameStats current_, last_;
    int frames_ = 0;
    int rendered_ = 0;
    int64_t drawingQuads_ = 0;
};

}  // namespace engine
