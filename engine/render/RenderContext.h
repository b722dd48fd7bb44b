// The state of one walk of the display tree: the draw list, the transform to pixels, the alpha so far.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

class DisplayObject;
class RenderBackend;
class TexturePage;

class RenderContext {
public:
    // `toPixels` maps the space of the object drawn first into output pixels. `backend` may be null (then
    // flattened containers and filters draw their content live, without a cached drawing).
    RenderContext(DrawList& list, RenderBackend* backend, const Matrix& toPixels, float alpha = 1.0f);

    DrawList& drawList() { return list_; }
    RenderBackend* backend() const { return backend_; }
    const Matrix& matrix() const { return matrix_; }
    float alpha() const { return alpha_; }
    // Pixels per local unit along each local axis.
    float pixelScaleX() const;
    float pixelScaleY() const;

    // Draws a child: skips invisible or fully transparent ones, composes transform and alpha, uses the
    // child's cached filtered drawing when it has a filter.
    void drawChild(const DisplayObject& child);
    // Draws `obj` in the current space without its own transform (what a cached drawing is made of).
    void drawContent(const DisplayObject& obj);

    // A quad covering `local` (current local space) showing `uv` of `page`, tinted by `color` times alpha.
    // Quads entirely outside the output are dropped.
    void addQuad(const TexturePage* page, const Rect& local, const Rect& uv, Color color, bool smoothing);
    // Clips to a local rectangle (its pixel bounds, so a rotated clip is its bounding box).
    void pushClip(const Rect& local);
    void popClip();

    // Output pixels outside which quads are culled; unbounded unless set.
    void setCullRect(const Rect& pixels) {
        cull_ = pixels;
        hasCull_ = true;
    }

private:
    DrawList& list_;
    RenderBackend* backend_;
    Matrix matrix_;
    float alpha_;
    Rect cull_;
    bool hasCull_ = false;
};

}  // namespace engine
