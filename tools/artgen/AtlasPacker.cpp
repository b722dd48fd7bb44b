// Skyline bottom-left rectangle packing for the atlas pages.
#include "tools/artgen/AtlasPacker.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace artgen {

// Packs rectangles by keeping, for each page, a skyline: segments ordered by x that together span
// the page width, each holding the height already used below it. pack sorts the input, asks
// findPosition for the lowest spot on each page in turn, and has addSegment raise the skyline
// there. Skylines and heights stay in the object, so a second pack goes on filling the same pages.
AtlasPacker::AtlasPacker(int pageWidth, int pageMaxHeight)
    : pageWidth_(pageWidth), pageMaxHeight_(pageMaxHeight) {}

bool AtlasPacker::findPosition(const std::vector<Segment>& sky, int w, int h, int& bestX, int& bestY,
                               size_t& bestIndex) const {
    bestY = INT_MAX;
    bool found = false;
    for (size_t i = 0; i < sky.size(); ++i) {
        const int x = sky[i].x;
        // Segments are ordered by x, so the ones further right would overflow too.
        if (x + w > pageWidth_) break;
        int y = 0;
        int covered = 0;
        for (size_t j = i; j < sky.size() && covered < w; ++j) {
            // The rectangle rests on the highest segment under it. With segments (x 0, y 10, width
            // 30) and (x 30, y 4, width 70), a width of 40 rests at 10 from x 0, but at 4 from x
            // 30.
            y = std::max(y, sky[j].y);
            covered = sky[j].x + sky[j].width - x;
        }
        if (y + h > pageMaxHeight_) continue;
        // The strict comparison lets the leftmost spot win a tie.
        if (y < bestY) {
            bestY = y;
            bestX = x;
            bestIndex = i;
            found = true;
        }
    }
    return found;
}

void AtlasPacker::addSegment(std::vector<Segment>& sky, size_t index, int x, int y, int w, int h) {
    // x must be the left edge of the segment at index, so that the segments before it stay
    // untouched.
    sky.insert(sky.begin() + static_cast<long>(index), Segment{x, y + h, w});
    // Trim or drop the segments the new one now covers.
    for (size_t i = index + 1; i < sky.size();) {
        Segment& s = sky[i];
        const int end = x + w;
        if (s.x >= end) break;
        // Putting width 40 at x 30 over a segment (x 30, width 70) gives shrink 40, leaving x 70
        // and width 30.
        const int shrink = end - s.x;
        if (shrink >= s.width) {
            sky.erase(sky.begin() + static_cast<long>(i));
            continue;
        }
        s.x += shrink;
        s.width -= shrink;
        break;
    }
    // Merge neighbours of equal height.
    for (size_t i = 0; i + 1 < sky.size();) {
        // i stays put after a merge, so a run of equal heights collapses into one segment.
        if (sky[i].y == sky[i + 1].y) {
            sky[i].width += sky[i + 1].width;
            sky.erase(sky.begin() + static_cast<long>(i) + 1);
        } else {
            ++i;
        }
    }
}

std::vector<AtlasPacker::Placement> AtlasPacker::pack(const std::vector<std::pair<int, int>>& sizes) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Taller first, then wider; the stable sort keeps input order for equal sizes, which makes
        // the layout repeatable.
        if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
        return sizes[a].first > sizes[b].first;
    });
    std::vector<Placement> result(sizes.size());
    for (size_t idx : order) {
        const int w = sizes[idx].first, h = sizes[idx].second;
        // Keeps the default page of -1, which tells the caller it was not placed.
        if (w > pageWidth_ || h > pageMaxHeight_) continue;
        bool placed = false;
        for (size_t p = 0; p < skylines_.size() && !placed; ++p) {
            int x = 0, y = 0;
            size_t seg = 0;
            if (findPosition(skylines_[p], w, h, x, y, seg)) {
                addSegment(skylines_[p], seg, x, y, w, h);
                heights_[p] = std::max(heights_[p], y + h);
                result[idx] = {static_cast<int>(p), x, y};
                placed = true;
            }
        }
        if (!placed) {
            skylines_.push_back({Segment{0, 0, pageWidth_}});
            heights_.push_back(0);
            addSegment(skylines_.back(), 0, 0, 0, w, h);
            heights_.back() = h;
            result[idx] = {static_cast<int>(skylines_.size() - 1), 0, 0};
        }
    }
    return result;
}

}  // namespace artgen
