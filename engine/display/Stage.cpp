// The stage: logical size and its fit into the output.
#include "engine/display/Stage.h"

#include <algorithm>

namespace engine {

// Maps a logical size onto the output with one uniform scale and centring offsets, and uses the
// inverse of that same matrix for input, so drawing and touches agree.
Stage::Stage(float width, float height) : width_(width), height_(height) {}

void Stage::setStageSize(float width, float height) {
    width_ = width;
    height_ = height;
    setRequiresRedraw();
}

Matrix Stage::stageToPixels(int pw, int ph) const {
    if (width_ <= 0 || height_ <= 0 || pw <= 0 || ph <= 0) return {};
    // The smaller ratio makes both axes fit. A 100 x 100 stage in 300 x 200 pixels gets s = 2 and
    // a 50 pixel margin left and right.
    const float s = std::min(static_cast<float>(pw) / width_, static_cast<float>(ph) / height_);
    return {s, 0, 0, s, (static_cast<float>(pw) - width_ * s) * 0.5f, (static_cast<float>(ph) - height_ * s) * 0.5f};
}

Point Stage::pixelsToStage(Point p, int pw, int ph) const { return stageToPixels(pw, ph).inverted().transform(p); }

DisplayObject* Stage::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    // Objects in the tree come first; the stage answers only when none of them is hit.
    if (DisplayObject* hit = Container::hitTest(local)) return hit;
    return Rect{0, 0, width_, height_}.contains(local) ? this : nullptr;
}

}  // namespace engine
