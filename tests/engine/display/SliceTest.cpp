// Nine-slice, three-slice and tiled geometry: destination and source rectangles by a table of cases.
#include <gtest/gtest.h>

#include <vector>

#include "engine/display/NineSliceImage.h"
#include "engine/display/Stage.h"
#include "engine/display/ThreeSliceImage.h"
#include "engine/display/TiledImage.h"
#include "engine/render/CountingBackend.h"

using namespace engine;

namespace {

TextureRef texture(int w, int h, float scale = 1) {
    return Texture::fromPage(TexturePage::fromImage(ImageData(w, h, {255, 255, 255, 255}), scale));
}

// Splits along one axis from a slice list: the destination edges and the source edges.
template <class S>
std::vector<float> edges(const std::vector<S>& slices, bool horizontal, bool dest) {
    // A slice adds its start only if that differs from the previous end, so touching slices share
    // one edge. Slices 0..20, 20..170 and 170..200 give {0, 20, 170, 200}. A gap adds both of its
    // sides, which makes a dropped middle visible in the source list.
    std::vector<float> out;
    for (const auto& s : slices) {
        const Rect& r = dest ? s.dest : s.source;
        const float a = horizontal ? r.x : r.y, b = horizontal ? r.right() : r.bottom();
        if (out.empty() || out.back() != a) out.push_back(a);
        out.push_back(b);
    }
    return out;
}

// Caps are measured along `dir`, against a texture 100 wide and 40 high. `dest` and `source` are
// the edge lists expected from edges().
struct ThreeCase {
    const char* name;
    Direction dir;
    float cap1, cap2, length;
    std::vector<float> dest, source;
};

class ThreeSliceTable : public ::testing::TestWithParam<ThreeCase> {};

TEST_P(ThreeSliceTable, Geometry) {
    const ThreeCase& c = GetParam();
    ThreeSliceImage img(texture(100, 40), c.dir, c.cap1, c.cap2, c.length);
    const auto slices = img.slices();
    const bool h = c.dir == Direction::Horizontal;
    EXPECT_EQ(edges(slices, h, true), c.dest);
    EXPECT_EQ(edges(slices, h, false), c.source);
    // Across the cutting direction a slice keeps the full texture size. With no slices the loop
    // checks nothing, so the zero-length case rests on the empty lists.
    for (const auto& s : slices) EXPECT_FLOAT_EQ(h ? s.dest.height : s.dest.width, h ? 40 : 100);
    EXPECT_FLOAT_EQ(h ? img.width() : img.height(), c.length);
}

// When the length is below the sum of the caps, both shrink by the same factor: 25 over 20 + 30 is
// a half, giving caps of 10 and 15 and edges 0, 10, 25. Their source parts stay whole, 0..20 and
// 70..100, so the source list still has four entries. The middle is already left out when the
// length equals the caps, as an empty slice would repeat an edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThreeSliceTable,
    ::testing::Values(
        ThreeCase{"Stretched", Direction::Horizontal, 20, 30, 200, {0, 20, 170, 200}, {0, 20, 70, 100}},
        ThreeCase{"Natural", Direction::Horizontal, 20, 30, 100, {0, 20, 70, 100}, {0, 20, 70, 100}},
        ThreeCase{"ExactlyCaps", Direction::Horizontal, 20, 30, 50, {0, 20, 50}, {0, 20, 70, 100}},
        ThreeCase{"ShorterThanCapsShrinksThem", Direction::Horizontal, 20, 30, 25, {0, 10, 25}, {0, 20, 70, 100}},
        ThreeCase{"NoFirstCap", Direction::Horizontal, 0, 30, 80, {0, 50, 80}, {0, 70, 100}},
        ThreeCase{"Vertical", Direction::Vertical, 8, 16, 200, {0, 8, 184, 200}, {0, 8, 24, 40}},
        ThreeCase{"VerticalZeroLength", Direction::Vertical, 8, 16, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThreeSlice, FromStretchRegionCutsTheSameSlices) {
    // A 40-high bar whose stretchable middle starts 8 from the top and is 16 tall.
    auto img = ThreeSliceImage::fromStretchRegion(texture(20, 40), Direction::Vertical, 8, 16, 100);
    EXPECT_FLOAT_EQ(img->cap1(), 8);
    // The second cap is what the region leaves over: 40 - 8 - 16 = 16. At length 100 it starts at
    // 84.
    EXPECT_FLOAT_EQ(img->cap2(), 16);
    EXPECT_EQ(edges(img->slices(), false, true), (std::vector<float>{0, 8, 84, 100}));
}

// `grid` is the centre cell in texture points, and the borders are whatever surrounds it. `destX`
// and `destY` hold the distinct edges on each axis, and `count` the slices left once empty ones
// are dropped.
struct NineCase {
    const char* name;
    Rect grid;
    float w, h;
    std::vector<float> destX, destY;
    size_t count;
};

class NineSliceTable : public ::testing::TestWithParam<NineCase> {};

TEST_P(NineSliceTable, Geometry) {
    const NineCase& c = GetParam();
    // On a 120 x 80 texture the usual grid {10, 20, 100, 10} leaves borders of 10 left, 10 right,
    // 20 above and 50 below. At 300 x 200 the cuts fall at 10 and 290, 20 and 150. At a width of
    // 10 the side borders halve to 5 each and the centre column goes, leaving 2 columns x 3 rows =
    // 6 slices.
    NineSliceImage img(texture(120, 80), c.grid, c.w, c.h);
    const auto slices = img.slices();
    ASSERT_EQ(slices.size(), c.count);
    std::vector<float> xs, ys;
    for (const auto& s : slices) {
        xs.push_back(s.dest.x);
        xs.push_back(s.dest.right());
        ys.push_back(s.dest.y);
        ys.push_back(s.dest.bottom());
    }
    // The same column edges come back in each row, and std::unique only drops neighbouring
    // duplicates, so the lists have to be sorted first.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    EXPECT_EQ(xs, c.destX);
    EXPECT_EQ(ys, c.destY);
    EXPECT_FLOAT_EQ(img.width(), c.w);
    EXPECT_FLOAT_EQ(img.height(), c.h);
}

// The panel grid: 1/12 of the width in, 10/12 wide; 1/4 of the height down, 1/8 high.
INSTANTIATE_TEST_SUITE_P(
    Cases, NineSliceTable,
    ::testing::Values(NineCase{"Stretched", {10, 20, 100, 10}, 300, 200, {0, 10, 290, 300}, {0, 20, 150, 200}, 9},
                      NineCase{"Natural", {10, 20, 100, 10}, 120, 80, {0, 10, 110, 120}, {0, 20, 30, 80}, 9},
                      NineCase{"NarrowerThanBorders", {10, 20, 100, 10}, 10, 200, {0, 5, 10}, {0, 20, 150, 200}, 6},
                      NineCase{"CentreOnlyGrid", {0, 0, 120, 80}, 50, 60, {0, 50}, {0, 60}, 1},
                      NineCase{"Empty", {10, 20, 100, 10}, 0, 0, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NineSlice, SourceRectanglesFollowTheGridAndTextureScale) {
    // A 2x texture: 240 x 160 pixels is 120 x 80 points; the grid is in points.
    NineSliceImage img(texture(240, 160, 2), {10, 20, 100, 10}, 300, 200);
    const auto slices = img.slices();
    ASSERT_EQ(slices.size(), 9u);
    // Slices come row by row, so index 4 is the centre and 8 the bottom right corner. That corner
    // starts at 10 + 100 = 110 and 20 + 10 = 30 in the source, and at 300 - 10 = 290 and 200 - 50
    // = 150 in the box.
    EXPECT_EQ(slices[4].source, (Rect{10, 20, 100, 10}));
    EXPECT_EQ(slices[8].source, (Rect{110, 30, 10, 50}));
    EXPECT_EQ(slices[8].dest, (Rect{290, 150, 10, 50}));
}

TEST(Tiled, CoversTheBoxWithCutEdgeTiles) {
    Stage stage(200, 200);
    TiledImage bg(texture(30, 20), 100, 50, 1);
    stage.addChild(bg);
    CountingBackend backend(200, 200);
    backend.render(stage);
    EXPECT_EQ(backend.lastFrameStats().quads, 4 * 3);  // ceil(100/30) x ceil(50/20)
    // The tiles share one texture, so they must go out in a single batch.
    EXPECT_EQ(backend.lastFrameStats().drawCalls, 1);
    bg.setTileScale(0.5f);
    backend.render(stage);
    // At half scale a tile is 15 x 10, so the same box takes ceil(100/15) = 7 columns and 50/10 =
    // 5 rows. The scale changes the tiles and not the size of the box.
    EXPECT_EQ(backend.lastFrameStats().quads, 7 * 5);
    EXPECT_FLOAT_EQ(bg.width(), 100);
}

}  // namespace

namespace {

// Slices are kept between frames; every change that moves them must be seen.
// The top row of a nine-slice image, whose columns are the horizontal cut.
std::vector<ImageSlice> topRow(const NineSliceImage& img) {
    std::vector<ImageSlice> row;
    for (const auto& s : img.slices())
        if (s.dest.y == 0) row.push_back(s);
    return row;
}

TEST(SliceCache, SlicesFollowTheSizeTheGridAndANewTexture) {
    // The slices are read before each change, so a cached set exists that the next setter has to
    // discard.
    NineSliceImage nine(texture(30, 30), {10, 10, 10, 10}, 60, 30);
    EXPECT_EQ(edges(topRow(nine), true, true), (std::vector<float>{0, 10, 50, 60}));
    nine.setSize(40, 30);
    EXPECT_EQ(edges(topRow(nine), true, true), (std::vector<float>{0, 10, 30, 40}));
    // The new grid leaves borders of 5 and 30 - 5 - 20 = 5, so in a box 40 wide the cuts move to 5
    // and 35.
    nine.setGrid({5, 10, 20, 10});
    EXPECT_EQ(edges(topRow(nine), true, true), (std::vector<float>{0, 5, 35, 40}));
    nine.setTexture(texture(60, 30));  // twice as wide: the borders, 5 and 35, fill the box and the centre goes
    // The source list jumps from 5 to 25, which shows that the centre slice was left out and not
    // just squeezed.
    EXPECT_EQ(edges(topRow(nine), true, false), (std::vector<float>{0, 5, 25, 60}));
    EXPECT_EQ(edges(topRow(nine), true, true), (std::vector<float>{0, 5, 40}));

    ThreeSliceImage three(texture(100, 40), Direction::Horizontal, 20, 30, 200);
    EXPECT_EQ(edges(three.slices(), true, true), (std::vector<float>{0, 20, 170, 200}));
    three.setLength(120);
    EXPECT_EQ(edges(three.slices(), true, true), (std::vector<float>{0, 20, 90, 120}));
    three.setTexture(texture(50, 40));  // the caps take the whole texture: nothing left to stretch
    EXPECT_EQ(edges(three.slices(), true, false), (std::vector<float>{0, 20, 50}));
    // The length stays 120 through the texture change. The list matches the one before it because
    // the gap between the caps, 20 to 90, adds the same two edges that a middle slice would; only
    // the source list above tells the two apart.
    EXPECT_EQ(edges(three.slices(), true, true), (std::vector<float>{0, 20, 90, 120}));
}

}  // namespace
