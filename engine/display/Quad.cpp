// Coloured quads: one untextured quad each, batched with their untextured neighbours.
#include "engine/display/Quad.h"

#include <algorithm>

#include "engine/render/RenderContext.h"

namespace engine {

// Draws one untextured rectangle in a single colour; negative sizes become 0, and an empty
// rectangle submits no quad.
Quad::Quad(float width, float height, Color color) : w_(std::max(0.0f, width)), h_(std::max(0.0f, height)), color_(color) {}

void Quad::setSize(float width, float height) {
    w_ = std::max(0.0f, width);
    h_ = std::max(0.0f, height);
    setRequiresRedraw();
}

void Quad::setColor(Color c) {
    if (color_ == c) return;
    color_ = c;
    setRequiresRedraw();
}

void Quad::render(RenderContext& ctx) const {
    if (w_ <= 0 || h_ <= 0) return;
    // With no texture page the coordinates select nothing, and smoothing has no effect to ask for.
    ctx.addQuad(nullptr, {0, 0, w_, h_}, {0, 0, 1, 1}, color_, false);
}

}  // namespace engine
