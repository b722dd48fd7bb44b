// A solid coloured rectangle.
#pragma once

#include "engine/display/DisplayObject.h"

namespace engine {

// Holds a size and a colour, and reports the same box as its content bounds that render fills,
// starting at the local origin; changes go through setters that request a redraw.
class Quad : public DisplayObject {
public:
    Quad(float width, float height, Color color = {});

    void setSize(float width, float height);
    float quadWidth() const { return w_; }
    float quadHeight() const { return h_; }
    void setColor(Color c);
    Color color() const { return color_; }

    void render(RenderContext& ctx) const override;

protected:
    Rect localContentBounds() const override { return {0, 0, w_, h_}; }

private:
    float w_, h_;
    Color color_;
};

}  // namespace engine
