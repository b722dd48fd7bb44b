// Draw list batching: a new batch starts only when page, smoothing or clip change.
#include "engine/render/DrawList.h"

namespace engine {

// Turns quads into shared vertex and index arrays plus batches that point into them by offset.
// Only the last batch can grow, which keeps the drawing order. Clips are a stack of indexes into
// clipRects_, and two different indexes still share a batch if their rectangles are equal. Indexes
// count from the batch's first vertex, so a batch's second quad has base 4 and gets 4, 5, 7 and 4,
// 7, 6.
void DrawList::addQuad(const TexturePage* page, const Vertex (&v)[4], bool smoothing) {
    if (clipEmpty_) return;  // fully clipped away
    if (!page) smoothing = false;
    DrawBatch* b = batches_.empty() ? nullptr : &batches_.back();
    const bool sameClip = b && (b->clip == currentClip_ ||
                                (b->clip >= 0 && currentClip_ >= 0 && clipRects_[b->clip] == clipRects_[currentClip_]));
    if (!b || b->page != page || b->smoothing != smoothing || !sameClip) {
        DrawBatch nb;
        nb.page = page;
        nb.smoothing = smoothing;
        nb.clip = currentClip_;
        nb.firstVertex = static_cast<int>(vertices_.size());
        nb.firstIndex = static_cast<int>(indices_.size());
        batches_.push_back(nb);
        b = &batches_.back();
    }
    const int base = b->vertexCount;
    vertices_.insert(vertices_.end(), v, v + 4);
    const int idx[6] = {base, base + 1, base + 3, base, base + 3, base + 2};
    indices_.insert(indices_.end(), idx, idx + 6);
    b->vertexCount += 4;
    b->indexCount += 6;
    ++quads_;
}

// The rectangle is appended and stays after popClip(), since batches refer to it by index; the
// stack holds only the index to return to, -1 for no clip.
void DrawList::pushClip(Rect pixels) {
    clipStack_.push_back(currentClip_);
    Rect r = pixels;
    if (currentClip_ >= 0) r = clipRects_[currentClip_].intersected(pixels);
    if (r.width < 0) r.width = 0;
    if (r.height < 0) r.height = 0;
    clipRects_.push_back(r);
    currentClip_ = static_cast<int>(clipRects_.size()) - 1;
    clipEmpty_ = r.empty();
}

void DrawList::popClip() {
    if (clipStack_.empty()) return;
    currentClip_ = clipStack_.back();
    clipStack_.pop_back();
    // Worked out again because the outer clip may be empty too, and its quads must still be
    // dropped.
    clipEmpty_ = currentClip_ >= 0 && clipRects_[currentClip_].empty();
}

std::optional<Rect> DrawList::currentClip() const {
    if (currentClip_ < 0) return std::nullopt;
    return clipRects_[currentClip_];
}

void DrawList::clear() {
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    clipRects_.clear();
    clipStack_.clear();
    currentClip_ = -1;
    clipEmpty_ = false;
    quads_ = 0;
}

}  // namespace engine
