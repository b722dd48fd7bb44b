// The SDL_Renderer backend: batches become SDL_RenderGeometry calls; GPU textures are cached per page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class TexturePage;

// Works over any SDL_Renderer: the window's GPU renderer or a software renderer drawing into memory.
class SdlRenderBackend : public RenderBackend {
public:
    // Does not take ownership of `renderer` unless `owns` is true.
    explicit SdlRenderBackend(SDL_Renderer* renderer, bool owns = false);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // An accelerated renderer with vsync for the window (falls back to software). nullptr + a log line if
    // SDL cannot make one.
    static std::unique_ptr<SdlRenderBackend> createForWindow(SDL_Window* window, bool vsync = true);

    SDL_Renderer* renderer() const { return renderer_; }
    // Whether endFrame presents (the window does; drawing into memory needs not).
    void setPresentOnEndFrame(bool present) { present_ = present; }

    void beginFrame(int pixelWidth, int pixelHeight, Color clear) override;
    void submit(const DrawList& list) override;
    void endFrame() override;
    std::shared_ptr<TexturePage> renderToTexture(int pixelWidth, int pixelHeight, DrawingFill fill,
                                                 const DrawingOptions& options = {}) override;
    FrameStats lastFrameStats() const override { return last_; }
    int outputWidth() const override;
    int outputHeight() const override;
    void releaseGpuTextures() override;
    // Reads the current target's pixels (RGBA8, straight as drawn).
    bool readPixels(int w, int h, uint8_t* rgba) const;
    int gpuTextureCount() const { return static_cast<int>(textures_.size()); }
    // Whether drawings into textures stay on the GPU as render targets (an accelerated renderer that
    // blends premultiplied colour); otherwise they are read back to the CPU.
    bool keepsDrawingsOnGpu() const;
    // Off: every drawing is read back as on a software renderer (to compare the two, or for a driver
    // whose render targets misbehave). On: kept on the GPU where the renderer can.
    void setKeepDrawingsOnGpu(bool on) { gpuDrawings_ = on ? -1 : 0; }
    // The renderer SDL chose and, for a GL one, the driver's vendor, renderer and version strings.
    std::string driverDescription() const;
    // Drawings read back to the CPU so far (a GPU stall each).
    int readBacks() const { return readBacks_; }

private:
    struct GpuTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        std::weak_ptr<const TexturePage> page;
    };
    SDL_Texture* textureFor(const TexturePage& page);
    std::shared_ptr<TexturePage> drawOnGpu(int w, int h, const DrawList& list, const std::shared_ptr<TexturePage>& reuse);
    std::shared_ptr<TexturePage> drawAndReadBack(int w, int h, const DrawList& list, const std::shared_ptr<TexturePage>& reuse);
    void draw(const DrawList& list, FrameStats& stats);
    // For SDL's software renderer: splits large rotated or skewed quads into pieces its triangle filler
    // handles (it crashes on big ones); false when the batch can go as it is.
    bool splitForSoftware(const DrawList& list, const DrawBatch& batch, int targetW, int targetH);
    // Drops GPU textures whose page no longer exists.
    void sweep();

    SDL_Renderer* renderer_;
    bool owns_;
    bool present_ = true;
    FrameStats current_, last_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    int framesSinceSweep_ = 0;
    bool software_ = false;
    mutable int gpuDrawings_ = -1;  // unknown until first asked
    SDL_Texture* scratchTarget_ = nullptr;  // for drawings that are read back
    int scratchW_ = 0, scratchH_ = 0;
    int readBacks_ = 0;
    std::vector<Vertex> scratchVertices_;
    std::vector<int> scratchIndices_;
};

}  // namespace engine
