// The frame's quads in drawing order, merged into batches of one page, smoothing and clip.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Vertex.h"

namespace engine {

class TexturePage;

// One SDL_RenderGeometry call: indices are relative to firstVertex.
struct DrawBatch {
    const TexturePage* page = nullptr;  // nullptr = untextured (coloured quads)
    bool smoothing = false;
    int clip = -1;  // index into DrawList::clipRects(), -1 = no clip
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;
};

// Nodes append quads while the tree is walked; nothing is drawn until a backend submits the list.
// Consecutive quads with the same page, smoothing and clip share one batch, which is why atlases matter.
class DrawList {
public:
    // Corners in the order top-left, top-right, bottom-left, bottom-right.
    void addQuad(const TexturePage* page, const Vertex (&v)[4], bool smoothing);
    // Clips following quads to `pixels` intersected with the current clip, until the matching popClip.
    void pushClip(Rect pixels);
    void popClip();
    std::optional<Rect> currentClip() const;
    // The same without a copy; valid until the next pushClip.
    const Rect* currentClipRect() const { return currentClip_ >= 0 ? &clipRects_[static_cast<size_t>(currentClip_)] : nullptr; }

    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Rect>& clipRects() const { return clipRects_; }

    int drawCallCount() const { return static_cast<int>(batches_.size()); }
    int quadCount() const { return quads_; }
    // Empties the list but keeps its memory, so a steady frame allocates nothing.
    void clear();

private:
    std::vector<DrawBatch> batches_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clipRects_;
    std::vector<int> clipStack_;
    int currentClip_ = -1;
    bool clipEmpty_ = false;
    int quads_ = 0;
};

}  // namespace engine
