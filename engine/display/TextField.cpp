// Text fields: font lookup, cached layout and glyph quads.
#include "engine/display/TextField.h"

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/InnerShadowPage.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Many fields may name the same missing font; one line says it.
void reportMissingFont(const std::string& name) { logOnce("font not found: " + name); }

// Turns NaN, infinity and negative lengths into 0, so the layout gets finite box sizes and the
// comparison in setBoxSize works.
float sane(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

}  // namespace

TextField::TextField(float width, float height, std::string text, std::string fontName, float fontSize, Color color)
    : text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(std::isfinite(fontSize) ? fontSize : 0.0f),
      color_(color),
      requestedWidth_(sane(width)),
      requestedHeight_(sane(height)) {}

// Only marks the layout as outdated. ensureLayout does the work on the next read or drawing, so
// several setters in a row cost one layout.
void TextField::changed() {
    dirty_ = true;
    setRequiresRedraw();
}

void TextField::setShadow(std::optional<TextShadow> shadow) {
    if (shadow == shadow_) return;
    shadow_ = shadow;
    // The masks are built for one offset, so they must go; the glyphs do not move, so the layout
    // stays.
    masksStale_ = true;
    setRequiresRedraw();
}

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void TextField::setFontName(std::string name) {
    if (name == fontName_) return;
    fontName_ = std::move(name);
    // Forces a new lookup in ensureLayout, which otherwise searches only when the registry's
    // revision has moved.
    seenRevision_ = -1;
    changed();
}

void TextField::setFontSize(float size) {
    // NaN never equals itself, so without this the check below would let each repeated NaN through
    // as a change.
    if (!std::isfinite(size)) size = 0;
    if (size == fontSize_) return;
    fontSize_ = size;
    changed();
}

void TextField::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    setRequiresRedraw();  // colour is applied when drawing; the layout stays
}

void TextField::setHAlign(HAlign a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    changed();
}

void TextField::setVAlign(VAlign a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    changed();
}

void TextField::setAutoSize(AutoSize a) {
    if (a == autoSize_) return;
    autoSize_ = a;
    changed();
}

void TextField::setWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    changed();
}

void TextField::setBoxSize(float width, float height) {
    width = sane(width);
    height = sane(height);
    if (width == requestedWidth_ && height == requestedHeight_) return;
    requestedWidth_ = width;
    requestedHeight_ = height;
    changed();
}

void TextField::setFontRegistry(FontRegistry* registry) {
    registry_ = registry;
    // Revisions of two registries cannot be compared, since both may have the same number, so the
    // old one is forgotten.
    seenRevision_ = -1;
    changed();
}

std::shared_ptr<Font> TextField::font() const {
    ensureLayout();
    return font_;
}

// Brings font and layout up to date in two steps: look the font up again if the registry changed,
// then lay out if something is dirty. It is const because getters and render call it, and it works
// on mutable caches.
void TextField::ensureLayout() const {
    FontRegistry& registry = registry_ ? *registry_ : FontRegistry::shared();
    if (registry.revision() != seenRevision_) {
        seenRevision_ = registry.revision();
        auto found = registry.find(fontName_);
        if (!found) reportMissingFont(fontName_);
        // A registry change that leaves this field's font alone does not cost a new layout.
        if (found != font_) {
            font_ = std::move(found);
            dirty_ = true;
        }
    }
    if (!dirty_) return;
    dirty_ = false;
    // The masks depend on the glyphs' pages and regions, which a new layout may change.
    masksStale_ = true;
    TextLayoutOptions options;
    options.boxWidth = requestedWidth_;
    options.boxHeight = requestedHeight_;
    options.size = fontSize_;
    options.hAlign = hAlign_;
    options.vAlign = vAlign_;
    options.autoSize = autoSize_;
    options.wordWrap = wordWrap_;
    if (font_) {
        layout_ = layoutText(*font_, decodeUtf8(text_), options);
    } else {
        // Without a font the field keeps its box (or collapses where it would fit its text).
        layout_ = TextLayoutResult{};
        const bool wide = autoSize_ == AutoSize::Horizontal || autoSize_ == AutoSize::Both;
        const bool tall = autoSize_ == AutoSize::Vertical || autoSize_ == AutoSize::Both;
        layout_.boxWidth = wide ? 0 : requestedWidth_;
        layout_.boxHeight = tall ? 0 : requestedHeight_;
    }
}

// The laid-out width, which can differ from the requested one when the field sizes itself to its
// text.
float TextField::boxWidth() const {
    ensureLayout();
    return layout_.boxWidth;
}

float TextField::boxHeight() const {
    ensureLayout();
    return layout_.boxHeight;
}

Rect TextField::textBounds() const {
    ensureLayout();
    return layout_.textBounds;
}

int TextField::numLines() const {
    ensureLayout();
    return static_cast<int>(layout_.lineWidths.size());
}

Rect TextField::localContentBounds() const {
    ensureLayout();
    return Rect{0, 0, layout_.boxWidth, layout_.boxHeight};
}

// Needs a current layout and a set shadow_; render makes sure of both. The first part chooses one
// mask for each glyph page when the layout or shadow changed. The second runs on each call and
// prepares glyph regions in masks whose generation has moved on.
void TextField::ensureShadowMasks() const {
    if (masksStale_) {
        masksStale_ = false;
        masks_.clear();
        // The offset in glyph texels: glyph pixels per field point, from the first glyph with a size.
        float texelsPerPoint = 0;
        for (const PlacedGlyph& g : layout_.glyphs)
            if (g.rect.width > 0 && g.texture) {
                // A region 32 texels wide drawn 16 points wide gives 2 texels per point, so an
                // offset of 1.5 points becomes 3 texels.
                texelsPerPoint = g.texture->region.width / g.rect.width;
                break;
            }
        const int dx = static_cast<int>(std::lround(shadow_->offsetX * texelsPerPoint));
        const int dy = static_cast<int>(std::lround(shadow_->offsetY * texelsPerPoint));
        // masks_ stays empty here, so maskFor finds nothing and render adds no inner shadow until
        // the masks are marked stale again.
        if (dx == 0 && dy == 0) return;  // nothing would show
        for (const PlacedGlyph& g : layout_.glyphs) {
            const TexturePage* page = g.texture->page.get();
            // Glyphs usually share a page, so it is looked up first to avoid a second mask for it.
            const bool known = std::any_of(masks_.begin(), masks_.end(), [&](const ShadowMask& m) { return m.glyphPage == page; });
            // A null mask is stored as well: the page then counts as known, and later steps skip
            // it.
            if (!known) masks_.push_back({page, InnerShadowPage::of(g.texture->page, dx, dy)});
        }
    }
    for (ShadowMask& m : masks_) {
        if (!m.mask) continue;
        // Must come before the comparison, so that a generation changed by the sync is noticed in
        // this same call.
        m.mask->sync();
        if (m.seenGeneration == m.mask->generation()) continue;
        // Remembered per mask, so the regions are not prepared again on each drawing while the
        // generation stays the same.
        m.seenGeneration = m.mask->generation();
        for (const PlacedGlyph& g : layout_.glyphs)
            if (g.texture->page.get() == m.glyphPage) m.mask->prepare(g.texture->region);
    }
}

// Null means that glyphs on this page get no inner shadow.
const TexturePage* TextField::maskFor(const TexturePage* glyphPage) const {
    for (const ShadowMask& m : masks_)
        if (m.glyphPage == glyphPage) return m.mask ? m.mask->page() : nullptr;
    return nullptr;
}

void TextField::render(RenderContext& ctx) const {
    // Also refreshes font_, so the check below sees the registry's present state.
    ensureLayout();
    if (!font_) return;
    const bool smoothing = font_->smoothing();
    Color shade;
    if (shadow_) {
        shade = shadow_->color;
        // The shadow fades with the text: its own alpha, its colour's alpha and the text colour's
        // alpha are multiplied. Alpha 0.5, an opaque shadow colour and a text alpha of 128 give
        // 0.5 * 255 * 128 / 255 = 64.
        const float a = std::clamp(shadow_->alpha, 0.0f, 1.0f) * static_cast<float>(shadow_->color.a) * color_.a / 255.0f;
        shade.a = static_cast<uint8_t>(std::lround(a));
    }
    // Submitted before the text so that the glyphs cover it. A shade that rounds to alpha 0 is
    // skipped.
    if (shadow_ && !shadow_->inner && shade.a > 0) {
        // Behind the text, in the same batch: the same page, only moved and tinted.
        for (const PlacedGlyph& g : layout_.glyphs) {
            const Texture& t = *g.texture;
            const Rect r{g.rect.x + shadow_->offsetX, g.rect.y + shadow_->offsetY, g.rect.width, g.rect.height};
            ctx.addQuad(t.page.get(), r, t.uvRect(), shade, smoothing);
        }
    }
    for (const PlacedGlyph& g : layout_.glyphs) {
        const Texture& t = *g.texture;
        ctx.addQuad(t.page.get(), g.rect, t.uvRect(), color_, smoothing);
    }
    // Submitted after the text, because an inner shadow darkens or tints the glyphs from above.
    if (shadow_ && shadow_->inner && shade.a > 0) {
        ensureShadowMasks();
        // The mask has the glyph page's size, so each glyph's own coordinates find its mask.
        for (const PlacedGlyph& g : layout_.glyphs) {
            const Texture& t = *g.texture;
            if (const TexturePage* mask = maskFor(t.page.get())) ctx.addQuad(mask, g.rect, t.uvRect(), shade, smoothing);
        }
    }
}

}  // namespace engine
