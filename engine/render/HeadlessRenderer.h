// Draws frames into memory by the GPU's rules: no display needed (tests, screenshots, the reference picture).
#pragma once

#include <memory>
#include <string>

#include "engine/display/ImageData.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// Frames and drawings into textures are filled by the SoftwareRasterizer, pixel centre by pixel centre
// and with the GL renderer's sampling and blending, so a headless picture is what the window shows.
// Drawings keep premultiplied colour on the CPU, as the GPU keeps it in its render targets.
class HeadlessRenderer : public RenderBackend {
public:
    HeadlessRenderer(int pixelWidth, int pixelHeight);
    ~HeadlessRenderer() override;
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    // Always true: nothing outside the process is needed.
    bool ok() const { return true; }
    // Starts over at a new size.
    void resize(int pixelWidth, int pixelHeight);

    void beginFrame(int pixelWidth, int pixelHeight, Color clear) override;
    void submit(const DrawList& list) override;
    void endFrame() override;
    std::shared_ptr<TexturePage> renderToTexture(int pixelWidth, int pixelHeight, DrawingFill fill,
                                                 const DrawingOptions& options = {}) override;
    FrameStats lastFrameStats() const override { return last_; }
    int outputWidth() const override { return frame_.width; }
    int outputHeight() const override { return frame_.height; }
    void releaseGpuTextures() override;

    // The last frame's pixels (straight alpha).
    ImageData readPixels() const;
    bool savePng(const std::string& path) const;

private:
    ImageData frame_;
    FrameStats current_, last_;
};

}  // namespace engine
