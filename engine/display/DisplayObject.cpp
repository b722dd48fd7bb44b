// Display object basics: transform caching, bounds, hit tests, listeners and filtered drawing.
#include "engine/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/display/Container.h"
#include "engine/display/Filter.h"
#include "engine/display/Stage.h"
#include "engine/display/TexturePage.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderContext.h"

namespace engine {

// Holds the transform, listeners and cached filter drawing that display objects share. Setters
// store a value, mark the matrix dirty where it matters and raise redraw flags up the parent
// chain; the matrix itself is rebuilt only when next asked for. Conversions between spaces, bounds
// and global points all come from multiplying those matrices along the chain. A filtered object is
// drawn into a texture, has its pixels changed by the filter, and is then shown as one quad until
// a flag, the filter's version or the needed scale makes that drawing stale.
DisplayObject::DisplayObject() = default;

// By the time this runs the derived part is already destroyed, so virtual calls made by a listener
// reach the versions of this class. Lifetime tokens have not expired yet either, since members go
// after this body.
DisplayObject::~DisplayObject() {
    // Listeners may look at the object, so they run before it leaves its parent.
    auto listeners = std::move(destroyListeners_);
    for (auto& [id, fn] : listeners)
        if (fn) fn(*this);
    if (parent_) parent_->detachChild(*this);
}

// An unchanged value returns early, so setting the same position every frame causes no redraw. The
// parent is marked and not this object: its cached filter drawing is in its own space and stays
// valid when it moves. The other transform setters follow the same pattern.
void DisplayObject::setX(float v) {
    if (x_ == v) return;
    x_ = v;
    matrixDirty_ = true;
    parentRequiresRedraw();
}

void DisplayObject::setY(float v) {
    if (y_ == v) return;
    y_ = v;
    matrixDirty_ = true;
    parentRequiresRedraw();
}

void DisplayObject::setPosition(float x, float y) {
    if (x_ == x && y_ == y) return;
    x_ = x;
    y_ = y;
    matrixDirty_ = true;
    parentRequiresRedraw();
}

void DisplayObject::setPivot(float x, float y) {
    if (pivotX_ == x && pivotY_ == y) return;
    pivotX_ = x;
    pivotY_ = y;
    matrixDirty_ = true;
    parentRequiresRedraw();
}

void DisplayObject::setScale(float s) {
    if (scaleX_ == s && scaleY_ == s) return;
    scaleX_ = scaleY_ = s;
    matrixDirty_ = true;
    parentRequiresRedraw();
}

void DisplayObject::setScaleX(float v) {
    if (scaleX_ == v) return;
    scaleX_ = v;
    matrixDirty_ = true;
    parentRequiresRedraw();
}

void DisplayObject::setScaleY(float v) {
    if (scaleY_ == v) return;
    scaleY_ = v;
    matrixDirty_ = true;
    parentRequiresRedraw();
}

void DisplayObject::setRotation(float r) {
    if (rotation_ == r) return;
    rotation_ = r;
    matrixDirty_ = true;
    parentRequiresRedraw();
}

void DisplayObject::setAlpha(float a) {
    // NaN would pass through std::clamp and never compare equal to the stored value, so it is
    // turned into 0 first.
    a = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
    if (alpha_ == a) return;
    alpha_ = a;
    parentRequiresRedraw();
}

void DisplayObject::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    parentRequiresRedraw();
}

float DisplayObject::width() const { return bounds().width; }
float DisplayObject::height() const { return bounds().height; }

Rect DisplayObject::bounds() const { return getBounds(parent_); }

void DisplayObject::setWidth(float w) {
    // Measure the unscaled, unrotated width by removing the current x scale.
    const float sx = scaleX_;
    // Written directly and not through setScaleX(), so that measuring raises no redraw. The matrix
    // must be marked dirty both times: once so width() sees scale 1, and again so the restored
    // scale is not left with that temporary matrix.
    scaleX_ = 1;
    matrixDirty_ = true;
    const float natural = width();
    scaleX_ = sx;
    matrixDirty_ = true;
    // With a natural width of 50 and a current scale of -1, asking for 100 gives a scale of -2.
    // Content of zero width cannot be scaled to a size, so its scale stays as it was.
    if (natural != 0.0f) setScaleX((sx < 0 ? -1.0f : 1.0f) * w / natural);
}

void DisplayObject::setHeight(float h) {
    const float sy = scaleY_;
    scaleY_ = 1;
    matrixDirty_ = true;
    const float natural = height();
    scaleY_ = sy;
    matrixDirty_ = true;
    if (natural != 0.0f) setScaleY((sy < 0 ? -1.0f : 1.0f) * h / natural);
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Stage* DisplayObject::stage() const {
    // The cast gives nullptr when the top-most ancestor is not a Stage, which is how an object off
    // the stage is told apart.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root()));
}

void DisplayObject::removeFromParent() {
    // If the parent owns this object, removeChild() deletes it, so the caller must not touch the
    // object afterwards.
    if (parent_) parent_->removeChild(*this);
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (matrixDirty_) {
        matrixDirty_ = false;
        float a = scaleX_, b = 0, c = 0, d = scaleY_;
        if (rotation_ != 0.0f) {
            const float cs = std::cos(rotation_), sn = std::sin(rotation_);
            a = scaleX_ * cs;
            b = scaleX_ * sn;
            c = -scaleY_ * sn;
            d = scaleY_ * cs;
        }
        // The translation is chosen so that the pivot lands exactly on (x, y). With scale 2, pivot
        // x 5 and x 100 it is 100 - 10 = 90, and the pivot then maps to 2 * 5 + 90 = 100.
        matrix_ = {a, b, c, d, x_ - (a * pivotX_ + c * pivotY_), y_ - (b * pivotX_ + d * pivotY_)};
    }
    return matrix_;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* target) const {
    if (target == this) return {};
    // Walk up to the target if it is an ancestor; otherwise to the root, then back down into the target.
    Matrix m;
    const DisplayObject* o = this;
    while (o && o != target) {
        // Each parent's matrix is multiplied on the left, so the object's own transform is applied
        // first and the outermost last.
        m = o->transformationMatrix() * m;
        o = o->parent_;
    }
    // Also taken for a null target: the loop then runs off the top, and the root's own matrix is
    // part of the result.
    if (o == target) return m;
    Matrix t;
    for (const DisplayObject* p = target; p; p = p->parent_) t = p->transformationMatrix() * t;
    // Both chains go up to the root, and what they share cancels out. For siblings at x 10 and x
    // 30, the first one's origin comes out at -20 in the second. The result has a meaning only
    // when both objects are in the same tree.
    return t.inverted() * m;
}

Rect DisplayObject::getBounds(const DisplayObject* target) const {
    return getTransformationMatrix(target).transformBounds(localContentBounds());
}

Point DisplayObject::localToGlobal(Point p) const { return getTransformationMatrix(nullptr).transform(p); }

Point DisplayObject::globalToLocal(Point p) const { return getTransformationMatrix(nullptr).inverted().transform(p); }

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!visible_ || !touchable_) return nullptr;
    if (hitPolygon_) return pointInPolygon(local, *hitPolygon_) ? this : nullptr;
    return localContentBounds().contains(local) ? this : nullptr;
}

void DisplayObject::setHitPolygon(std::vector<Point> polygon) { hitPolygon_ = std::move(polygon); }

void DisplayObject::setFilter(std::shared_ptr<Filter> filter) {
    filter_ = std::move(filter);
    filterCache_.reset();
    // Marks this object itself as well, unlike the transform setters, because its own filtered
    // drawing has to be made again.
    setRequiresRedraw();
}

int DisplayObject::addTouchListener(std::function<void(TouchEvent&)> listener) {
    // Touch and destroy listeners draw from the same counter, so an id is not repeated between the
    // two lists of one object.
    const int id = nextListenerId_++;
    touchListeners_.emplace_back(id, std::move(listener));
    return id;
}

void DisplayObject::removeTouchListener(int id) {
    std::erase_if(touchListeners_, [id](const auto& e) { return e.first == id; });
}

void DisplayObject::dispatchTouch(TouchEvent& event) {
    if (touchListeners_.empty()) return;
    // Copy: a listener may add or remove listeners, or destroy this object.
    auto listeners = touchListeners_;
    const std::weak_ptr<const void> alive = lifetimeToken();
    for (auto& [id, fn] : listeners) {
        // Checked before each call, because the previous listener may have destroyed the object
        // and the next line reads its members. A listener removed during the dispatch is skipped,
        // and one added during it waits for the next event.
        if (alive.expired()) return;
        const bool stillListed =
            std::any_of(touchListeners_.begin(), touchListeners_.end(), [id = id](const auto& e) { return e.first == id; });
        if (stillListed && fn) fn(event);
    }
}

int DisplayObject::addDestroyListener(std::function<void(DisplayObject&)> listener) {
    const int id = nextListenerId_++;
    destroyListeners_.emplace_back(id, std::move(listener));
    return id;
}

void DisplayObject::removeDestroyListener(int id) {
    std::erase_if(destroyListeners_, [id](const auto& e) { return e.first == id; });
}

std::weak_ptr<const void> DisplayObject::lifetimeToken() const {
    // Created on first request, so objects nobody tracks cost no allocation. Only weak references
    // are handed out, which leaves this member as the lasting owner and lets the token expire with
    // the object.
    if (!lifetime_) lifetime_ = std::make_shared<int>(0);
    return lifetime_;
}

void DisplayObject::render(RenderContext&) const {}

void DisplayObject::setRequiresRedraw() {
    // Goes all the way up even when a flag is already raised. Flags are cleared one object at a
    // time, so a raised one here says nothing about those above.
    for (DisplayObject* o = this; o; o = o->parent_) o->redrawNeeded_ = true;
}

void DisplayObject::parentRequiresRedraw() {
    if (parent_) parent_->setRequiresRedraw();
}

bool DisplayObject::cacheFits(const Cache& c, const RenderContext& ctx) {
    const RenderBackend* backend = ctx.backend();
    if (!backend || backend->serial() != c.backend || backend->generation() != c.generation) return false;
    const float sx = ctx.pixelScaleX(), sy = ctx.pixelScaleY();
    // A cached drawing is reused while it has at least the pixels needed and not more than twice as many,
    // so a scale tween does not redraw every frame.
    auto fits = [](float have, float want) { return want <= have * 1.01f && want >= have * 0.5f; };
    return c.page && fits(c.scaleX, sx) && fits(c.scaleY, sy);
}

std::optional<DisplayObject::Cache> DisplayObject::renderToCache(RenderContext& ctx, const Rect& b, float pad,
                                                                 FunctionRef<void(RenderContext&)> content,
                                                                 std::shared_ptr<TexturePage> reuse, bool needPixels) {
    RenderBackend* backend = ctx.backend();
    if (!backend || b.empty()) return std::nullopt;
    constexpr float kMaxSide = 4096;
    // The lower limit keeps the scales above zero, since the local rectangle is found by dividing
    // by them further down.
    float sx = std::max(ctx.pixelScaleX(), 1e-3f), sy = std::max(ctx.pixelScaleY(), 1e-3f);
    const Rect r{b.x - pad, b.y - pad, b.width + 2 * pad, b.height + 2 * pad};
    const float largest = std::max(r.width * sx, r.height * sy);
    if (largest > kMaxSide - 2) {
        // Both axes shrink by the same factor, which keeps the proportions: a longest side of 8188
        // pixels gives 0.5. The 2 pixels held back leave room for rounding outwards at both ends.
        const float shrink = (kMaxSide - 2) / largest;
        sx *= shrink;
        sy *= shrink;
    }
    // Whole pixels: the texture's grid starts on the pixel the content's top-left falls in, so a drawing
    // made and shown at the same scale and a whole-pixel offset matches the live one pixel for pixel.
    const float px0 = std::floor(r.x * sx), py0 = std::floor(r.y * sy);
    // Rounded outwards so that no partly covered pixel is lost. At scale 1, content from 10.3 to
    // 20.6 starts at pixel 10, ends at 21 and needs 11 pixels.
    const int w = std::max(1, static_cast<int>(std::ceil(r.right() * sx) - px0));
    const int h = std::max(1, static_cast<int>(std::ceil(r.bottom() * sy) - py0));
    const Matrix toTexture{sx, 0, 0, sy, -px0, -py0};
    DrawingOptions options;
    options.reuse = std::move(reuse);
    options.needPixels = needPixels;
    auto page = backend->renderToTexture(
        w, h,
        [&](DrawList& list) {
            RenderContext sub(list, backend, toTexture);
            content(sub);
        },
        options);
    if (!page) return std::nullopt;
    Cache c;
    c.page = std::move(page);
    // The whole-pixel rectangle turned back into local units, and not the content's own bounds.
    // The quad has to cover exactly what the texture holds, or the drawing would be stretched
    // slightly.
    c.localRect = {px0 / sx, py0 / sy, static_cast<float>(w) / sx, static_cast<float>(h) / sy};
    c.scaleX = sx;
    c.scaleY = sy;
    c.backend = backend->serial();
    c.generation = backend->generation();
    return c;
}

void DisplayObject::drawCache(const Cache& c, RenderContext& ctx) {
    // Shown at the scale it was drawn at and unrotated, texels map to pixels one to one: sample them exactly.
    const Matrix& m = ctx.matrix();
    // Absolute values are compared because a mirrored drawing still maps one texel to one pixel.
    const bool exact = m.b == 0 && m.c == 0 && std::abs(std::abs(m.a) - c.scaleX) < 1e-4f &&
                       std::abs(std::abs(m.d) - c.scaleY) < 1e-4f;
    ctx.addQuad(c.page.get(), c.localRect, {0, 0, 1, 1}, Color{}, !exact);
}

// Needs filter_ to be set. Without a backend there is no texture to work on, so the content is
// drawn unfiltered.
void DisplayObject::renderFiltered(RenderContext& ctx) const {
    if (!ctx.backend()) {
        render(ctx);
        return;
    }
    // Read once before drawing and stored with the result, so if the version moves during the
    // drawing, the next frame sees a mismatch and draws again.
    const uint64_t version = filter_->version();
    if (redrawNeeded_ || !filterCache_ || !cacheFits(*filterCache_, ctx) || filterCache_->filterVersion != version) {
        std::shared_ptr<TexturePage> reuse = filterCache_ ? std::move(filterCache_->page) : nullptr;
        filterCache_.reset();
        // Lowered before the content is drawn, so a change raised meanwhile stays pending for the
        // next frame. If the drawing fails, the empty cache alone is enough to cause another try.
        redrawNeeded_ = false;
        // Filters work on pixels (the renderer has no shaders), so this drawing is read back once; it is
        // kept and drawn as it is until the object, its subtree or the filter changes.
        auto c = renderToCache(
            ctx, getBounds(this), filter_->padding(), [this](RenderContext& sub) { sub.drawContent(*this); },
            std::move(reuse), true);
        if (!c) return;
        ImageData& img = c->page->editImage();
        // The filter gets one scale for both axes, the larger of the two the texture was really
        // drawn at, which may be below the context's after shrinking.
        filter_->apply(img, std::max(c->scaleX, c->scaleY));
        c->filterVersion = version;
        filterCache_ = std::move(c);
    }
    drawCache(*filterCache_, ctx);
}

}  // namespace engine
