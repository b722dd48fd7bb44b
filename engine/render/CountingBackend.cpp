// The counting backend: the draw list's batches are the draw calls a real backend would make.
#include "engine/render/CountingBackend.h"

#include "engine/display/TexturePage.h"

namespace engine {

void CountingBackend::beginFrame(int, int, Color) { current_ = {}; }

void CountingBackend::submit(const DrawList& list) {
    current_.drawCalls += list.drawCallCount();
    current_.quads += list.quadCount();
}

void CountingBackend::endFrame() {
    last_ = current_;
    ++frames_;
}

std::shared_ptr<TexturePage> CountingBackend::renderToTexture(int w, int h, DrawingFill fill, const DrawingOptions& options) {
    DrawList& list = acquireDrawingList();
    fill(list);
    drawingQuads_ += list.quadCount();
    releaseDrawingList();
    ++rendered_;
    const auto& reuse = options.reuse;
    if (reuse && !reuse->onGpuOnly() && reuse->pixelWidth() == w && reuse->pixelHeight() == h) return reuse;
    return TexturePage::blank(w, h);
}

}  // namespace engine
