// Draws frames with SDL's software renderer into memory: no display needed (tests, screenshots).
#pragma once

#include <memory>
#include <string>

#include "engine/display/ImageData.h"
#include "engine/render/RenderBackend.h"

struct SDL_Surface;

namespace engine {

class SdlRenderBackend;

class HeadlessRenderer : public RenderBackend {
public:
    HeadlessRenderer(int pixelWidth, int pixelHeight);
    ~HeadlessRenderer() override;
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    // False if SDL could not make the software renderer (logged); frames then draw nothing.
    bool ok() const { return backend_ != nullptr; }
    // Starts over at a new size (GPU textures are uploaded again).
    void resize(int pixelWidth, int pixelHeight);

    void beginFrame(int pixelWidth, int pixelHeight, Color clear) override;
    void submit(const DrawList& list) override;
    void endFrame() override;
    std::shared_ptr<TexturePage> renderToTexture(int pixelWidth, int pixelHeight, DrawingFill fill,
                                                 const DrawingOptions& options = {}) override;
    FrameStats lastFrameStats() const override;
    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    void releaseGpuTextures() override;

    // The last frame's pixels.
    ImageData readPixels() const;
    bool savePng(const std::string& path) const;

private:
    void create();
    void destroy();

    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
};

}  // namespace engine
