// Tree walking and quad emission: transforms local rectangles into pixel-space vertices.
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayObject.h"
#include "engine/display/TexturePage.h"

namespace engine {

RenderContext::RenderContext(DrawList& list, RenderBackend* backend, const Matrix& toPixels, float alpha)
    : list_(list), backend_(backend), matrix_(toPixels), alpha_(alpha) {}

float RenderContext::pixelScaleX() const { return std::sqrt(matrix_.a * matrix_.a + matrix_.b * matrix_.b); }
float RenderContext::pixelScaleY() const { return std::sqrt(matrix_.c * matrix_.c + matrix_.d * matrix_.d); }

void RenderContext::drawChild(const DisplayObject& child) {
    if (!child.visible() || child.alpha() <= 0.0f || child.scaleX() == 0.0f || child.scaleY() == 0.0f) return;
    const Matrix savedMatrix = matrix_;
    const float savedAlpha = alpha_;
    matrix_ = matrix_ * child.transformationMatrix();
    alpha_ *= child.alpha();
    if (child.filter())
        child.renderFiltered(*this);
    else
        child.render(*this);
    matrix_ = savedMatrix;
    alpha_ = savedAlpha;
}

void RenderContext::drawContent(const DisplayObject& obj) { obj.render(*this); }

void RenderContext::addQuad(const TexturePage* page, const Rect& r, const Rect& uv, Color color, bool smoothing) {
    const Matrix& m = matrix_;
    Vertex v[4];
    // Corner positions: origin plus the transformed edge vectors, cheaper than four full transforms.
    const float x0 = m.a * r.x + m.c * r.y + m.tx, y0 = m.b * r.x + m.d * r.y + m.ty;
    const float ex = m.a * r.width, ey = m.b * r.width;    // along local x
    const float fx = m.c * r.height, fy = m.d * r.height;  // along local y
    v[0].x = x0;
    v[0].y = y0;
    v[1].x = x0 + ex;
    v[1].y = y0 + ey;
    v[2].x = x0 + fx;
    v[2].y = y0 + fy;
    v[3].x = x0 + ex + fx;
    v[3].y = y0 + ey + fy;
    if (m.b == 0 && m.c == 0) {
        // Upright quads land on whole pixels as a GPU fills them (a pixel belongs to the quad when its
        // centre does, ties to the left and top), so every backend covers the same pixels and a drawing
        // shown at its own scale samples its texels exactly.
        for (Vertex& vert : v) {
            vert.x = std::ceil(vert.x - 0.5f);
            vert.y = std::ceil(vert.y - 0.5f);
        }
    }
    const Rect* clip = list_.currentClipRect();
    if (hasCull_ || clip) {
        // Dropped when entirely off the output or outside the clip (a scrolled strip's hidden items).
        const float minX = std::min({v[0].x, v[1].x, v[2].x, v[3].x}), maxX = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
        const float minY = std::min({v[0].y, v[1].y, v[2].y, v[3].y}), maxY = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
        if (hasCull_ && (maxX <= cull_.x || maxY <= cull_.y || minX >= cull_.right() || minY >= cull_.bottom())) return;
        if (clip && (maxX <= clip->x || maxY <= clip->y || minX >= clip->right() || minY >= clip->bottom())) return;
    }
    Color c = color;
    c.a = static_cast<uint8_t>(std::clamp(std::lround(color.a * alpha_), 0L, 255L));
    if (c.a == 0) return;
    if (page && page->premultiplied()) {
        // A premultiplied drawing is faded by scaling all four channels.
        c.r = static_cast<uint8_t>((c.r * c.a + 127) / 255);
        c.g = static_cast<uint8_t>((c.g * c.a + 127) / 255);
        c.b = static_cast<uint8_t>((c.b * c.a + 127) / 255);
    }
    v[0].u = uv.x;
    v[0].v = uv.y;
    v[1].u = uv.right();
    v[1].v = uv.y;
    v[2].u = uv.x;
    v[2].v = uv.bottom();
    v[3].u = uv.right();
    v[3].v = uv.bottom();
    for (auto& vert : v) vert.color = c;
    list_.addQuad(page, v, smoothing);
}

void RenderContext::pushClip(const Rect& local) { list_.pushClip(matrix_.transformBounds(local)); }

void RenderContext::popClip() { list_.popClip(); }

}  // namespace engine
