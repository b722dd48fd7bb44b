// The base of everything on the display list: transform, visibility, bounds, hit tests, touch listeners.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/Geometry.h"

namespace engine {

class Container;
class Filter;
class RenderContext;
class Stage;
class TexturePage;
class TouchEvent;  // engine/input/TouchEvent.h

// Non-copyable. An object being destroyed leaves its parent; nodes never draw, they append quads to the
// render context's draw list. The transform is: translate(-pivot), scale, rotate, translate(x, y).
class DisplayObject {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    float x() const { return x_; }
    float y() const { return y_; }
    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float rotation() const { return rotation_; }  // radians, clockwise on screen
    float alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    bool touchable() const { return touchable_; }

    void setX(float v);
    void setY(float v);
    void setPosition(float x, float y);
    void setPivot(float x, float y);
    void setPivotX(float v) { setPivot(v, pivotY_); }
    void setPivotY(float v) { setPivot(pivotX_, v); }
    void setScale(float s);
    void setScaleX(float v);
    void setScaleY(float v);
    void setRotation(float radians);
    void setAlpha(float a);  // clamped to [0, 1]
    void setVisible(bool v);
    void setTouchable(bool t) { touchable_ = t; }

    // Size of the bounds in the parent's space; setting changes the scale (keeping its sign).
    float width() const;
    float height() const;
    void setWidth(float w);
    void setHeight(float h);

    std::string name;

    Container* parent() const { return parent_; }
    // The top-most ancestor (itself when it has no parent).
    const DisplayObject* root() const;
    Stage* stage() const;
    void removeFromParent();

    const Matrix& transformationMatrix() const;
    // Maps this object's space into `targetSpace` (nullptr = the root's space, usually the stage).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    virtual Rect getBounds(const DisplayObject* targetSpace) const;
    Rect bounds() const;  // getBounds(parent())
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The top-most object under `local` (this object's space) or nullptr. Invisible and untouchable objects
    // and their subtrees are transparent. With a hit polygon only the polygon counts.
    virtual DisplayObject* hitTest(Point local);
    void setHitPolygon(std::vector<Point> localPolygon);
    void clearHitPolygon() { hitPolygon_.reset(); }
    const std::vector<Point>* hitPolygon() const { return hitPolygon_ ? &*hitPolygon_ : nullptr; }

    void setFilter(std::shared_ptr<Filter> filter);
    Filter* filter() const { return filter_.get(); }
    const std::shared_ptr<Filter>& filterRef() const { return filter_; }

    // Touch listeners. dispatchTouch calls this object's own listeners only (bubbling is the touch
    // processor's job); a listener may remove listeners or destroy the object safely.
    int addTouchListener(std::function<void(TouchEvent&)> listener);
    void removeTouchListener(int id);
    void removeTouchListeners() { touchListeners_.clear(); }
    bool hasTouchListeners() const { return !touchListeners_.empty(); }
    void dispatchTouch(TouchEvent& event);

    // Called from the destructor (e.g. so the animation clock drops tweens of this object).
    int addDestroyListener(std::function<void(DisplayObject&)> listener);
    void removeDestroyListener(int id);
    // Expires when the object is destroyed; lets other code hold a non-owning handle safely.
    std::weak_ptr<const void> lifetimeToken() const;

    // Appends this object's own quads (no transform of its own: the context already holds it).
    virtual void render(RenderContext& ctx) const;
    // Marks the cached drawings (filters) of this object and its ancestors stale.
    void setRequiresRedraw();

protected:
    // Raised by every change of this object's subtree (the stage's says the whole frame changed).
    bool redrawPending() const { return redrawNeeded_; }
    void clearRedrawPending() const { redrawNeeded_ = false; }
    // The content rectangle in local space for leaves; containers override getBounds instead.
    virtual Rect localContentBounds() const { return {}; }
    void parentRequiresRedraw();

private:
    friend class Container;
    friend class RenderContext;

    // A drawing of the object rendered once and then drawn as one quad.
    struct Cache {
        std::shared_ptr<TexturePage> page;
        Rect localRect;
        float scaleX = 0, scaleY = 0;
        uint64_t backend = 0;     // serial of the backend that made it
        uint64_t generation = 0;  // that backend's generation then: a lost device loses the drawing
        uint64_t filterVersion = 0;
    };
    void renderFiltered(RenderContext& ctx) const;
    static bool cacheFits(const Cache& c, const RenderContext& ctx);
    // Renders `content` (the local rectangle plus `pad` points around it) into a texture at the context's
    // pixel scale. `reuse` is the previous drawing's page, drawn into again when the size is the same.
    static std::optional<Cache> renderToCache(RenderContext& ctx, const Rect& localBounds, float pad,
                                              FunctionRef<void(RenderContext&)> content,
                                              std::shared_ptr<TexturePage> reuse, bool needPixels);
    static void drawCache(const Cache& c, RenderContext& ctx);

    float x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, touchable_ = true;
    mutable bool matrixDirty_ = false;
    bool ownedByParent_ = false;
    mutable bool redrawNeeded_ = true;
    mutable Matrix matrix_;
    Container* parent_ = nullptr;
    std::optional<std::vector<Point>> hitPolygon_;
    std::shared_ptr<Filter> filter_;
    mutable std::optional<Cache> filterCache_;
    std::vector<std::pair<int, std::function<void(TouchEvent&)>>> touchListeners_;
    std::vector<std::pair<int, std::function<void(DisplayObject&)>>> destroyListeners_;
    int nextListenerId_ = 1;
    mutable std::shared_ptr<int> lifetime_;
};

}  // namespace engine
