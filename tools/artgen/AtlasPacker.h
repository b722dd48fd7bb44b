// Places rectangles on atlas pages with a skyline bottom-left packer.
#pragma once

#include <cstddef>
#include <vector>

namespace artgen {

// Deterministic: the same sizes in the same order always give the same layout.
class AtlasPacker {
public:
    struct Placement {
        int page = -1;
        int x = 0;
        int y = 0;
    };

    AtlasPacker(int pageWidth, int pageMaxHeight);

    // Places every (width, height) rectangle; larger ones first. Returns one
    // placement per input, page -1 for a rectangle that fits no page at all.
    std::vector<Placement> pack(const std::vector<std::pair<int, int>>& sizes);

    // Height used on each page after pack.
    const std::vector<int>& pageHeights() const { return heights_; }

private:
    struct Segment {
        int x, y, width;
    };
    bool findPosition(const std::vector<Segment>& sky, int w, int h, int& bestX, int& bestY,
                      std::size_t& bestIndex) const;
    static void addSegment(std::vector<Segment>& sky, std::size_t index, int x, int y, int w, int h);

    int pageWidth_;
    int pageMaxHeight_;
    std::vector<std::vector<Segment>> skylines_;
    std::vector<int> heights_;
};

}  // namespace artgen
