// One frame of a stage: walk the tree into the draw list first, then draw it.
#include "engine/render/RenderBackend.h"

#include <atomic>

#include "engine/display/Stage.h"
#include "engine/render/RenderContext.h"

namespace engine {
namespace {
std::atomic<uint64_t> nextSerial{1};
}

RenderBackend::RenderBackend() : serial_(nextSerial++) {}

DrawList& RenderBackend::acquireDrawingList() {
    if (drawingDepth_ == drawingLists_.size()) drawingLists_.push_back(std::make_unique<DrawList>());
    DrawList& list = *drawingLists_[drawingDepth_++];
    list.clear();
    return list;
}

void RenderBackend::releaseDrawingList() {
    if (drawingDepth_ > 0) --drawingDepth_;
}

void RenderBackend::render(const Stage& stage) {
    const int pw = outputWidth(), ph = outputHeight();
    // The whole list is built before the frame starts: cached drawings made on the way switch render
    // targets, which must not happen in the middle of the frame's own drawing.
    frameList_.clear();
    RenderContext ctx(frameList_, this, stage.stageToPixels(pw, ph));
    ctx.setCullRect({0, 0, static_cast<float>(pw), static_cast<float>(ph)});
    ctx.drawChild(stage);
    beginFrame(pw, ph, stage.color);
    submit(frameList_);
    endFrame();
}

}  // namespace engine
