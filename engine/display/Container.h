// A display object holding children: ordering, explicit ownership, clipping and flattening.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

// Children are drawn in order (the last on top). A container points at its children and does not own
// them, unless they were added with addOwnedChild: those are deleted when removed or when the container
// goes. A destroyed container detaches the children it does not own, which then have no parent.
class Container : public DisplayObject {
public:
    Container();
    ~Container() override;

    // Adds (or moves to the top) a child it does not own. A child that belongs to another container is
    // removed from it first; ownership moves along with an owned child. Adding an ancestor is refused.
    DisplayObject& addChild(DisplayObject& child);
    DisplayObject& addChildAt(DisplayObject& child, int index);
    template <class T>
    T& addOwnedChild(std::unique_ptr<T> child) {
        T& ref = *child;
        adopt(std::unique_ptr<DisplayObject>(child.release()), numChildren());
        return ref;
    }
    template <class T>
    T& addOwnedChildAt(std::unique_ptr<T> child, int index) {
        T& ref = *child;
        adopt(std::unique_ptr<DisplayObject>(child.release()), index);
        return ref;
    }

    // Removing an owned child deletes it; use releaseChild to take it back instead.
    void removeChild(DisplayObject& child);
    void removeChildAt(int index);
    void removeChildren();
    // Removes the child and hands it back if this container owned it (nullptr otherwise).
    std::unique_ptr<DisplayObject> releaseChild(DisplayObject& child);

    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObject* getChildAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject& child) const;  // -1 if not a child
    void setChildIndex(DisplayObject& child, int index);
    void swapChildren(DisplayObject& a, DisplayObject& b);
    // True for this container itself and anything below it.
    bool contains(const DisplayObject& object) const;
    // Stable sort of the drawing order.
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);
    bool owns(const DisplayObject& child) const { return child.parent_ == this && child.ownedByParent_; }

    // Clips children to a rectangle in this container's space; also limits hit tests.
    void setClipRect(std::optional<Rect> local);
    const std::optional<Rect>& clipRect() const { return clipRect_; }

    // The next render draws the subtree once into a texture, then draws that as one quad until
    // unflatten(). Calling flatten() again redraws it (into the same texture when the size is the same,
    // so a container released and flattened again between two frames costs no new texture).
    void flatten();
    void unflatten();
    bool isFlattened() const { return flattened_; }

    Rect getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void render(RenderContext& ctx) const override;

protected:
    void renderChildren(RenderContext& ctx) const;

private:
    friend class DisplayObject;
    void adopt(std::unique_ptr<DisplayObject> child, int index);
    void insert(DisplayObject& child, int index);
    // Unlinks without deleting (the child's destructor is running, or ownership is being handed back).
    void detachChild(DisplayObject& child);

    std::vector<DisplayObject*> children_;
    std::optional<Rect> clipRect_;
    bool flattened_ = false;
    mutable std::optional<Cache> flatCache_;
    // The last drawing's page after flatten() or unflatten(), for the next drawing to draw into; let go
    // once a frame is drawn without flattening.
    mutable std::shared_ptr<TexturePage> sparePage_;
};

using Sprite = Container;

}  // namespace engine
