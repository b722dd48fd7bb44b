// The atlas packer: placements stay on their page, never overlap, and oversized pieces are refused.
#include "tools/artgen/AtlasPacker.h"

#include <gtest/gtest.h>

namespace {

// Packs lists of width and height pairs and checks the placements that come back. They keep the
// order of the input, so places[i] belongs to sizes[i], and a page of -1 marks a refused piece.
TEST(AtlasPacker, PlacesMixedSizesWithoutOverlapOnAsFewPagesAsFit) {
    std::vector<std::pair<int, int>> sizes;
    // A fixed but well mixed set: widths run from 8 to 97 and heights from 8 to 77, the same on
    // each run.
    for (int i = 0; i < 300; ++i) sizes.emplace_back(8 + (i * 37) % 90, 8 + (i * 53) % 70);
    artgen::AtlasPacker packer(512, 512);
    const auto places = packer.pack(sizes);
    ASSERT_EQ(places.size(), sizes.size());
    long area = 0;
    for (const auto& s : sizes) area += static_cast<long>(s.first) * s.second;
    const int pages = static_cast<int>(packer.pageHeights().size());
    // Allows the pages needed at 80% fill, rounded down, plus one: an area worth 2.5 such pages
    // may take 3.
    EXPECT_LE(pages, static_cast<int>(area / (512 * 512 * 0.8)) + 1) << "packing wastes too much";
    for (size_t i = 0; i < places.size(); ++i) {
        ASSERT_GE(places[i].page, 0);
        EXPECT_LE(places[i].x + sizes[i].first, 512);
        EXPECT_LE(places[i].y + sizes[i].second, packer.pageHeights()[static_cast<size_t>(places[i].page)]);
        for (size_t j = i + 1; j < places.size(); ++j) {
            if (places[i].page != places[j].page) continue;
            // Two boxes are apart when one ends before the other begins on either axis; touching
            // edges are allowed.
            const bool apart = places[i].x + sizes[i].first <= places[j].x ||
                               places[j].x + sizes[j].first <= places[i].x ||
                               places[i].y + sizes[i].second <= places[j].y ||
                               places[j].y + sizes[j].second <= places[i].y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
}

TEST(AtlasPacker, RefusesPiecesLargerThanAPageAndKeepsTheRest) {
    artgen::AtlasPacker packer(256, 256);
    // 300 is too wide and 257 too high by one, while 256 x 256 fits exactly and fills its page.
    const auto places = packer.pack({{300, 10}, {10, 10}, {256, 256}, {10, 257}});
    EXPECT_EQ(places[0].page, -1);
    EXPECT_EQ(places[1].page, 1);  // the full-page piece goes first (larger) onto page 0
    EXPECT_EQ(places[2].page, 0);
    EXPECT_EQ(places[3].page, -1);
}

TEST(AtlasPacker, SameInputGivesTheSameLayout) {
    std::vector<std::pair<int, int>> sizes = {{40, 20}, {20, 40}, {40, 20}, {64, 64}, {5, 5}};
    // Two separate packers, so nothing left from the first run can shape the second.
    artgen::AtlasPacker a(128, 128), b(128, 128);
    const auto pa = a.pack(sizes), pb = b.pack(sizes);
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(pa[i].page, pb[i].page);
        EXPECT_EQ(pa[i].x, pb[i].x);
        EXPECT_EQ(pa[i].y, pb[i].y);
    }
}

}  // namespace
