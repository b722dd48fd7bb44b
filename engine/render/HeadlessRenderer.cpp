// The headless renderer: frames and drawings rasterised on the CPU into premultiplied pixels.
#include "engine/render/HeadlessRenderer.h"

#include <algorithm>

#include "engine/display/TexturePage.h"
#include "engine/render/SoftwareRasterizer.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(int w, int h) : frame_(std::max(1, w), std::max(1, h)) { frame_.premultiplied = true; }

HeadlessRenderer::~HeadlessRenderer() = default;

void HeadlessRenderer::resize(int w, int h) {
    frame_ = ImageData(std::max(1, w), std::max(1, h));
    frame_.premultiplied = true;
    invalidate();
}

void HeadlessRenderer::beginFrame(int, int, Color clear) {
    current_ = {};
    SoftwareRasterizer::clear(frame_, clear);
}

void HeadlessRenderer::submit(const DrawList& list) { SoftwareRasterizer::draw(list, frame_, current_); }

void HeadlessRenderer::endFrame() { last_ = current_; }

std::shared_ptr<TexturePage> HeadlessRenderer::renderToTexture(int w, int h, DrawingFill fill, const DrawingOptions& options) {
    DrawList& list = acquireDrawingList();
    fill(list);
    w = std::max(1, w);
    h = std::max(1, h);
    // Drawn into the page drawn last time when it fits, so a redraw allocates nothing.
    const auto& reuse = options.reuse;
    const bool fits = reuse && !reuse->onGpuOnly() && reuse->pixelWidth() == w && reuse->pixelHeight() == h;
    std::shared_ptr<TexturePage> page = fits ? reuse : TexturePage::blank(w, h);
    ImageData& img = page->editImage();
    SoftwareRasterizer::clear(img, {0, 0, 0, 0});
    FrameStats ignored;
    SoftwareRasterizer::draw(list, img, ignored);
    releaseDrawingList();
    return page;
}

void HeadlessRenderer::releaseGpuTextures() {
    // Nothing is held on a GPU; drawings are made again all the same, as after a real device loss.
    RenderBackend::releaseGpuTextures();
}

ImageData HeadlessRenderer::readPixels() const {
    ImageData img = frame_;
    img.unpremultiply();
    return img;
}

bool HeadlessRenderer::savePng(const std::string& path) const { return readPixels().savePng(path); }

}  // namespace engine
