// The headless renderer: an SDL software renderer over an RGBA surface in memory.
#include "engine/render/HeadlessRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/display/TexturePage.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(int w, int h) : width_(std::max(1, w)), height_(std::max(1, h)) { create(); }

HeadlessRenderer::~HeadlessRenderer() { destroy(); }

void HeadlessRenderer::create() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        log(std::string("headless renderer: cannot create surface: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r) {
        log(std::string("headless renderer: cannot create software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return;
    }
    backend_ = std::make_unique<SdlRenderBackend>(r, true);
    backend_->setPresentOnEndFrame(false);
}

void HeadlessRenderer::destroy() {
    backend_.reset();  // destroys the renderer before its surface
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void HeadlessRenderer::resize(int w, int h) {
    destroy();
    invalidate();
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    create();
}

void HeadlessRenderer::beginFrame(int w, int h, Color clear) {
    if (backend_) backend_->beginFrame(w, h, clear);
}

void HeadlessRenderer::submit(const DrawList& list) {
    if (backend_) backend_->submit(list);
}

void HeadlessRenderer::endFrame() {
    if (backend_) backend_->endFrame();
}

std::shared_ptr<TexturePage> HeadlessRenderer::renderToTexture(int w, int h, DrawingFill fill, const DrawingOptions& options) {
    if (backend_) return backend_->renderToTexture(w, h, fill, options);
    DrawList& list = acquireDrawingList();
    fill(list);
    releaseDrawingList();
    return TexturePage::blank(std::max(1, w), std::max(1, h));
}

FrameStats HeadlessRenderer::lastFrameStats() const { return backend_ ? backend_->lastFrameStats() : FrameStats{}; }

void HeadlessRenderer::releaseGpuTextures() {
    if (backend_) backend_->releaseGpuTextures();
    RenderBackend::releaseGpuTextures();
}

ImageData HeadlessRenderer::readPixels() const {
    ImageData img(width_, height_);
    if (!backend_ || !backend_->readPixels(width_, height_, img.rgba.data()))
        log("headless renderer: reading pixels failed");
    return img;
}

bool HeadlessRenderer::savePng(const std::string& path) const { return readPixels().savePng(path); }

}  // namespace engine
