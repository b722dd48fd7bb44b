// The root of the display tree: the logical stage size and how it maps onto output pixels.
#pragma once

#include "engine/display/Container.h"

namespace engine {

// The stage's logical size (points) is scaled uniformly to fit the output and centred; where the output's
// aspect differs, the margins show the stage colour.
class Stage : public Container {
public:
    Stage(float width, float height);

    float stageWidth() const { return width_; }
    float stageHeight() const { return height_; }
    void setStageSize(float width, float height);

    // Stage points -> output pixels, and back (touch input arrives in pixels).
    Matrix stageToPixels(int pixelWidth, int pixelHeight) const;
    Point pixelsToStage(Point pixels, int pixelWidth, int pixelHeight) const;

    // Whether anything on the stage changed since markDrawn(): every display object change, an object
    // added or removed anywhere below, a new stage size. The frame loop skips unchanged frames.
    bool changedSinceDrawn() const { return redrawPending(); }
    void markDrawn() const { clearRedrawPending(); }

    // Falls back to the stage itself inside the stage area, so touches on empty space reach stage listeners.
    DisplayObject* hitTest(Point local) override;

    Color color{0, 0, 0, 255};

private:
    float width_, height_;
};

}  // namespace engine
