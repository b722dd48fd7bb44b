// Containers: child bookkeeping with explicit ownership, bounds, hit tests, clipping and flattening.
#include "engine/display/Container.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"

namespace engine {

// Keeps an ordered list of raw child pointers, with ownership recorded as a flag on each child
// instead of in the list. Single additions and removals go through insert() and detachChild(),
// which keep the list and the child's parent pointer in step; the bulk paths clear both
// themselves. List order is drawing order, so rendering walks forwards and hit tests walk
// backwards, trying the top-most child first. While flattened, render() draws the children once
// into a texture and shows that until it is dropped or stops fitting the context.
Container::Container() = default;

// The list is moved out first, so code run by a child's destructor, such as a destroy listener,
// finds this container already empty. Clearing parent_ before the delete keeps that destructor
// from calling detachChild() on a container that is going away.
Container::~Container() {
    auto children = std::move(children_);
    children_.clear();
    for (DisplayObject* c : children) {
        c->parent_ = nullptr;
        if (c->ownedByParent_) {
            c->ownedByParent_ = false;
            delete c;
        }
    }
}

DisplayObject& Container::addChild(DisplayObject& child) { return addChildAt(child, numChildren()); }

DisplayObject& Container::addChildAt(DisplayObject& child, int index) {
    // contains() walks up from this container, so it is true when the child is an ancestor.
    // Linking such a child would close the parent chain into a loop, and root() or
    // setRequiresRedraw() would never reach its end.
    if (&child == this || (dynamic_cast<Container*>(&child) && static_cast<Container&>(child).contains(*this))) {
        log("addChild refused: a container cannot contain itself or an ancestor");
        return child;
    }
    bool owned = false;
    if (child.parent_) {
        if (child.parent_ == this) {
            // Re-adding moves it; the index counts without the child itself.
            setChildIndex(child, std::min(index, numChildren() - 1));
            return child;
        }
        // Read before detachChild(), which clears the flag.
        owned = child.ownedByParent_;
        child.parent_->detachChild(child);
    }
    insert(child, index);
    child.ownedByParent_ = owned;
    return child;
}

void Container::adopt(std::unique_ptr<DisplayObject> child, int index) {
    if (!child) return;
    // The list holds raw pointers, so from here each path must either delete the object or record
    // ownership in its flag.
    DisplayObject* c = child.release();
    if (c == this || (dynamic_cast<Container*>(c) && static_cast<Container*>(c)->contains(*this))) {
        log("addOwnedChild refused: a container cannot contain itself or an ancestor");
        delete c;  // we were handed ownership; nothing else holds it
        return;
    }
    // Unlinked from the old parent first, so two lists never hold the same object. This also
    // clears the ownership flag, which is why it is set only at the end.
    if (c->parent_) c->parent_->detachChild(*c);
    insert(*c, index);
    c->ownedByParent_ = true;
}

void Container::insert(DisplayObject& child, int index) {
    // Out-of-range indices are pulled in: among three children, -5 becomes 0 and 99 becomes 3, the
    // end.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, &child);
    child.parent_ = this;
    setRequiresRedraw();
}

void Container::detachChild(DisplayObject& child) {
    auto it = std::find(children_.begin(), children_.end(), &child);
    if (it != children_.end()) children_.erase(it);
    child.parent_ = nullptr;
    child.ownedByParent_ = false;
    setRequiresRedraw();
}

void Container::removeChild(DisplayObject& child) {
    if (child.parent_ != this) return;
    // Saved before detachChild() clears it. The delete comes last, so the child's destructor finds
    // no parent and does not detach a second time.
    const bool owned = child.ownedByParent_;
    detachChild(child);
    if (owned) delete &child;
}

void Container::removeChildAt(int index) {
    if (DisplayObject* c = getChildAt(index)) removeChild(*c);
}

void Container::removeChildren() {
    if (children_.empty()) return;
    // All at once: removing one by one searches the list for each child, which
    // is quadratic on a board's thousand tiles. Children are let go before any
    // owned one is destroyed, so no destructor sees a half-emptied container.
    std::vector<DisplayObject*> owned;
    // Walking backwards collects the owned children top-most first, which is the order they are
    // destroyed in.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* c = *it;
        if (c->ownedByParent_) owned.push_back(c);
        c->parent_ = nullptr;
        c->ownedByParent_ = false;
    }
    children_.clear();
    setRequiresRedraw();
    for (DisplayObject* c : owned) delete c;
}

// A null result does not mean that nothing happened: a child that was not owned is still detached,
// and stays with whoever holds it.
std::unique_ptr<DisplayObject> Container::releaseChild(DisplayObject& child) {
    if (child.parent_ != this) return nullptr;
    const bool owned = child.ownedByParent_;
    detachChild(child);
    return owned ? std::unique_ptr<DisplayObject>(&child) : nullptr;
}

DisplayObject* Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

DisplayObject* Container::getChildByName(const std::string& n) const {
    for (DisplayObject* c : children_)
        if (c->name == n) return c;
    return nullptr;
}

int Container::getChildIndex(const DisplayObject& child) const {
    auto it = std::find(children_.begin(), children_.end(), &child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

// The index is the final position, because the child is taken out before it is put back. Moving A
// to 2 in A, B, C leaves B, C and then gives B, C, A.
void Container::setChildIndex(DisplayObject& child, int index) {
    const int old = getChildIndex(child);
    if (old < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (old == index) return;
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, &child);
    setRequiresRedraw();
}

void Container::swapChildren(DisplayObject& a, DisplayObject& b) {
    const int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) return;
    std::swap(children_[static_cast<size_t>(ia)], children_[static_cast<size_t>(ib)]);
    setRequiresRedraw();
}

bool Container::contains(const DisplayObject& object) const {
    for (const DisplayObject* o = &object; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

void Container::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
    // The comparison must be a strict weak ordering, as std::stable_sort requires.
    std::stable_sort(children_.begin(), children_.end(),
                     [&](const DisplayObject* a, const DisplayObject* b) { return less(*a, *b); });
    setRequiresRedraw();
}

void Container::setClipRect(std::optional<Rect> local) {
    clipRect_ = local;
    setRequiresRedraw();
}

void Container::flatten() {
    // Without a cache, sparePage_ keeps what an earlier call put there, so unflatten() followed by
    // flatten() still has the page to reuse.
    if (flatCache_) sparePage_ = std::move(flatCache_->page);
    flatCache_.reset();
    flattened_ = true;
    setRequiresRedraw();
}

void Container::unflatten() {
    if (flatCache_) sparePage_ = std::move(flatCache_->page);
    flatCache_.reset();
    flattened_ = false;
    setRequiresRedraw();
}

Rect Container::getBounds(const DisplayObject* target) const {
    if (children_.empty()) {
        const Point p = getTransformationMatrix(target).transform({0, 0});
        return {p.x, p.y, 0, 0};
    }
    // Each child is measured straight in the target's space. Boxing the children in this space
    // first and then transforming that box would give a looser result under rotation.
    Rect r = children_.front()->getBounds(target);
    for (size_t i = 1; i < children_.size(); ++i) r = r.united(children_[i]->getBounds(target));
    if (clipRect_) {
        // Nothing shows outside the clip, so the bounds end there too.
        const Rect clip = getTransformationMatrix(target).transformBounds(*clipRect_);
        r = r.intersected(clip);
    }
    return r;
}

DisplayObject* Container::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (const auto* poly = hitPolygon()) return pointInPolygon(local, *poly) ? this : nullptr;
    if (clipRect_ && !clipRect_->contains(local)) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* c = *it;
        if (!c->visible() || !c->touchable()) continue;
        // The point goes into the child's own space through the inverse matrix: for a child at x
        // 10 with scale 2, x 30 becomes 10. A child without an inverse, such as one scaled to
        // zero, is skipped.
        const Matrix& m = c->transformationMatrix();
        if (!m.invertible()) continue;
        if (DisplayObject* hit = c->hitTest(m.inverted().transform(local))) return hit;
    }
    return nullptr;
}

void Container::renderChildren(RenderContext& ctx) const {
    const bool clip = clipRect_.has_value();
    if (clip) ctx.pushClip(*clipRect_);
    for (const DisplayObject* c : children_) ctx.drawChild(*c);
    if (clip) ctx.popClip();
}

void Container::render(RenderContext& ctx) const {
    if (!flattened_ || !ctx.backend()) {
        sparePage_.reset();
        renderChildren(ctx);
        return;
    }
    // The redraw flag is not consulted, so later changes to the children stay unseen until
    // flatten() is called again or the cache stops fitting.
    if (!flatCache_ || !cacheFits(*flatCache_, ctx)) {
        std::shared_ptr<TexturePage> reuse = flatCache_ ? std::move(flatCache_->page) : std::move(sparePage_);
        flatCache_ = renderToCache(
            ctx, getBounds(this), 0.0f, [this](RenderContext& sub) { renderChildren(sub); }, std::move(reuse), false);
        sparePage_.reset();
        // No drawing could be made, for instance because the bounds are empty. Nothing is shown,
        // and the next render tries again.
        if (!flatCache_) return;
    }
    drawCache(*flatCache_, ctx);
}

}  // namespace engine
