// Tiles: grid and iso cells, templates, state setters with rotation, faces by level type, hit diamond, bad touch.
#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;

using TileTest = BoardTest;

// The cases fit iso = (y - x, x + y): (2, -1) gives (-3, 1) and (0, 1) gives (1, 1). The iso cell
// has to be renewed by setOrd as well as by init.
TEST_F(TileTest, IsoFollowsOrd) {
    TileObject t;
    EXPECT_EQ(t.ord(), (GridPoint{0, 0}));
    t.init(2, -1);
    EXPECT_EQ(t.iso(), (GridPoint{-3, 1}));
    t.setOrd({0, 1});
    EXPECT_EQ(t.iso(), (GridPoint{1, 1}));
}

TEST_F(TileTest, TemplatesPerValue) {
    // Indexed by tile value: 0 and 1 have no templates, 3 has six, and 5 and 9 have one each.
    const std::vector<std::size_t> counts = {0, 0, 4, 6, 4, 1, 4, 2, 4, 1};
    TileObject t;
    for (int v = 0; v <= 9; ++v) {
        t.init(0, 0, v);
        EXPECT_EQ(t.AdjTileConfigs().size(), counts[static_cast<std::size_t>(v)]) << "value " << v;
        for (const auto& tmpl : t.AdjTileConfigs()) {
            // v cells in all, the tile included: 6 to 8 list (0, 0), the others do not.
            const bool listsSelf = std::find(tmpl.begin(), tmpl.end(), TileOffset{0, 0}) != tmpl.end();
            EXPECT_EQ(tmpl.size() + (listsSelf ? 0 : 1), static_cast<std::size_t>(v)) << "value " << v;
        }
    }
    // Destroying puts the value back to 1, which has no templates, so the list left by value 9
    // must go too.
    t.destroy();
    EXPECT_TRUE(t.AdjTileConfigs().empty());
}

TEST_F(TileTest, BrickIsNeverAvailable) {
    TileObject t;
    // The last argument makes the tile a brick and the one before it sets animateAdd. A brick
    // ignores setAvailable(true), so it can never become touchable.
    t.init(0, 0, 0, nullptr, false, true);
    t.setAvailable(true);
    EXPECT_FALSE(t.available());
    EXPECT_FALSE(t.touchable());
}

TEST_F(TileTest, AvailabilityDrivesTouchability) {
    TileObject t;
    t.init(0, 0, 3);
    EXPECT_FALSE(t.touchable());
    t.setAvailable(true);
    EXPECT_TRUE(t.touchable());
    t.setAvailable(false);
    EXPECT_FALSE(t.touchable());
}

TEST_F(TileTest, FaceAndDotTexturesByLevelTypeAndState) {
    struct Case {
        int levelType;
        const char* selected;
        const char* highlighted;
        const char* top;
        const char* second;
        const char* deeper;
        const char* dot;
        const char* dotActive;
    };
    // Type 42 is not a known level type and must give the same names as type 0.
    const std::vector<Case> cases = {
        {0, "tile-blue", "tile-blue-dark", "tile-gray", "tile-gray-dark", "tile-gray-darkdark", "tile-dot-gray",
         "tile-dot-blue"},
        {1, "tile-orange", "tile-orange-dark", "tile-blue", "tile-blue-dark", "tile-blue-darkdark", "tile-dot-blue",
         "tile-dot-orange"},
        {2, "tile-algae", "tile-algae-dark", "tile-orange", "tile-orange-dark", "tile-orange-darkdark",
         "tile-dot-orange", "tile-dot-algae"},
        {3, "tile-pink-dark", "tile-pink-darkdark", "tile-algae", "tile-algae-dark", "tile-algae-darkdark",
         "tile-dot-algae", "tile-dot-pink"},
        {4, "tile-purple", "tile-purple-dark", "tile-pink", "tile-pink-dark", "tile-pink-darkdark", "tile-dot-pink",
         "tile-dot-purple"},
        {5, "tile-green", "tile-green-dark", "tile-purple", "tile-purple-dark", "tile-purple-darkdark",
         "tile-dot-purple", "tile-dot-green"},
        {6, "tile-red", "tile-red-dark", "tile-green", "tile-green-dark", "tile-green-darkdark", "tile-dot-green",
         "tile-dot-red"},
        {7, "tile-gray", "tile-gray-dark", "tile-red", "tile-red-dark", "tile-red-darkdark", "tile-dot-red",
         "tile-dot-gray"},
        {100, "tile-green", "tile-green-dark", "tile-christmas", "tile-christmas-dark", "tile-christmas-darkdark",
         "tile-dot-christmas", "tile-dot-green"},
        {42, "tile-blue", "tile-blue-dark", "tile-gray", "tile-gray-dark", "tile-gray-darkdark", "tile-dot-gray",
         "tile-dot-blue"},
    };
    for (const auto& c : cases) {
        // Set before the layer is built, because the texture names depend on this global.
        Common::LevelType = c.levelType;
        LevelRecord r = testing::sizedLayer(0);
        LayerObject layer(r, 0);
        TileObject& t = *layer.tiles().front();
        t.redraw();
        EXPECT_EQ(t.faceTextureName(), c.top) << c.levelType;
        EXPECT_EQ(t.dotTextureName(), c.dot) << c.levelType;
        // Depth 0 is the top layer, 1 the second, and 5 stands for anything deeper. A change of
        // depth is followed by an explicit redraw here, while the state setters further down
        // change the face by themselves.
        layer.setDepth(1);
        t.redraw();
        EXPECT_EQ(t.faceTextureName(), c.second) << c.levelType;
        layer.setDepth(5);
        t.redraw();
        EXPECT_EQ(t.faceTextureName(), c.deeper) << c.levelType;
        layer.setDepth(0);
        t.setAvailable(true);
        EXPECT_EQ(t.faceTextureName(), "tile-white") << c.levelType;
        // An available tile is white. A bad touch shows it with the plain top face for a quarter
        // of a second, after which the white face returns without a redraw call.
        t.badTouch();
        EXPECT_EQ(t.faceTextureName(), c.top) << c.levelType;
        advance(0.25);
        EXPECT_EQ(t.faceTextureName(), "tile-white") << c.levelType;
        t.setHighlighted(true);
        EXPECT_EQ(t.faceTextureName(), c.highlighted) << c.levelType;
        EXPECT_EQ(t.dotTextureName(), c.dotActive) << c.levelType;
        // The test does not clear the highlight first, so the selected face has to win over the
        // highlighted one.
        t.setSelected(true);
        EXPECT_EQ(t.faceTextureName(), c.selected) << c.levelType;
    }
}

TEST_F(TileTest, BrickOnTheTopLayerShowsTheTopFace) {
    LevelRecord r = testing::sizedLayer(0);
    r.negTiles = std::vector<std::vector<int>>{{0, 0}};
    // The same cell is listed as a tile and as a brick. The brick is never available, so it keeps
    // the top face and does not turn white.
    r.brickTiles = {{0, 0}};
    LayerObject layer(r, 0);
    EXPECT_EQ(layer.tiles().front()->faceTextureName(), "tile-gray");
    EXPECT_EQ(layer.tiles().front()->visibleDotCount(), 0);
}

TEST_F(TileTest, DotsShownPerValue) {
    TileObject t;
    for (int v = 0; v <= 9; ++v) {
        t.init(0, 0, v);
        EXPECT_EQ(t.visibleDotCount(), v) << v;
    }
}

TEST_F(TileTest, HitDiamondCorners) {
    TileObject t;
    t.init(0, 0);
    t.setTilerect(GameRect(-72, -36, 144, 72));
    // The corners are the midpoints of the rectangle's edges, moved up by 9: the top goes from -36
    // to -45 and the bottom from 36 to 27.
    const std::vector<engine::Point> expected = {{0, -45}, {72, -9}, {0, 27}, {-72, -9}};
    ASSERT_EQ(t.tilepoly().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(t.tilepoly()[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(t.tilepoly()[i].y, expected[i].y) << i;
    }
    // The point (0, 30) lies in the rectangle but below the diamond's lowest corner, and (0, -40)
    // lies above the rectangle but inside the diamond. Hits are therefore decided by the diamond,
    // not by the rectangle.
    EXPECT_FALSE(t.containsPoint({0, 30}));
    EXPECT_TRUE(t.containsPoint({0, -40}));
    // A tile that was never given a rectangle has no diamond, so no point can hit it.
    TileObject bare;
    EXPECT_FALSE(bare.containsPoint({0, 0}));
}

TEST_F(TileTest, RotatingTileKeepsItsValueWhileSelected) {
    LevelRecord r = testing::sizedLayer(0);
    // These limits set the range of a rotated value, both ends included: floor(r * (max - min +
    // 1)) + min, so 0.99 gives 5 and 0.0 gives 2.
    r.minTiles = 2;
    r.maxTiles = 5;
    LayerObject layer(r, 0);
    TileObject& t = *layer.tiles().front();
    t.setValue(3);
    t.setRotating(true);
    EXPECT_FALSE(t.rotationRunning());  // starts with the next availability change
    t.setAvailable(true);
    EXPECT_TRUE(t.rotationRunning());
    t.setSelected(true);
    EXPECT_FALSE(t.rotationRunning());
    // Scripted numbers are used up in order, one for each rotation. The ten seconds spent selected
    // must not take any.
    auto& random = scripted({0.99, 0.0});
    advance(10);
    EXPECT_EQ(t.value(), 3);
    t.setSelected(false);
    // Deselecting starts a whole new interval of three seconds: nothing happens at 2.9, and the
    // value changes at 3.0.
    advance(2.9);
    EXPECT_EQ(t.value(), 3);
    advance(0.1);
    EXPECT_EQ(t.value(), 5);  // floor(0.99 * 4) + 2
    // The templates have to follow the rotated value, and value 5 has exactly one.
    EXPECT_EQ(t.AdjTileConfigs().size(), 1u);
    advance(3);
    EXPECT_EQ(t.value(), 2);
    EXPECT_EQ(random.consumed(), 2u);
    // Pooled, it never changes again.
    t.destroy();
    // A spare number is put in so that a timer surviving destroy would show itself in the count.
    // Nine seconds would be three rotations.
    random.push(0.5);
    advance(9);
    EXPECT_EQ(random.consumed(), 2u);
}

TEST_F(TileTest, HighlightPausesRotationToo) {
    TileObject t;
    t.init(0, 0, 2);
    t.setRotating(true);
    t.setAvailable(true);
    t.setHighlighted(true);
    EXPECT_FALSE(t.rotationRunning());
    // Rotation needs a rotating, available tile that is neither selected nor highlighted. Dropping
    // the highlight meets that again, and losing availability ends it.
    t.setHighlighted(false);
    EXPECT_TRUE(t.rotationRunning());
    t.setAvailable(false);
    EXPECT_FALSE(t.rotationRunning());
}

TEST_F(TileTest, BadTouchEndsAfterAQuarterSecondEachCallItsOwn) {
    TileObject t;
    t.init(0, 0, 2);
    t.setAvailable(true);
    t.badTouch();
    advance(0.2);
    t.badTouch();
    // The first call's removal falls due at 0.25 s and clears the mark, although the second call
    // was made only 0.05 s earlier. Calls do not extend each other.
    advance(0.05);
    EXPECT_FALSE(t.badTouchMarked());  // the first call's removal
    t.badTouch();
    // Clearing removes the mark at once, without waiting for the timer.
    t.clear();
    EXPECT_FALSE(t.badTouchMarked());
    t.badTouch();
    t.destroy();
    t.init(0, 0, 2);
    t.setAvailable(true);
    t.badTouch();
    // The clock now stands at 0.45 s, just when the removal of the second call, made at 0.2 s,
    // would be due. The mark survives only if destroy cancelled the removals still pending.
    advance(0.2);
    EXPECT_TRUE(t.badTouchMarked());  // no stale removal from before pooling
}

TEST_F(TileTest, DestroyReturnsToThePristineState) {
    TileObject t;
    LayerObject layer(testing::sizedLayer(0), 0);
    // Every property is moved away from its default first, so that a field forgotten by destroy
    // shows up below.
    t.init(3, 4, 7, &layer, true, false);
    t.setAvailable(true);
    t.setSelected(true);
    t.setRemove(true);
    t.tileBonus = 3;
    t.setTilerect(GameRect(-1, -1, 2, 2));
    t.destroy();
    EXPECT_EQ(t.ord(), (GridPoint{0, 0}));
    // The resting value is 1, not 0, the same as for a tile that was never set up.
    EXPECT_EQ(t.value(), 1);
    EXPECT_EQ(t.layer(), nullptr);
    EXPECT_FALSE(t.tilerect().has_value());
    EXPECT_FALSE(t.selected() || t.highlighted() || t.available() || t.remove() || t.isBrick() || t.rotating() ||
                 t.rotationRunning() || t.animateAdd() || t.animating() || t.badTouchMarked());
    EXPECT_EQ(t.tileBonus, 0);
}

TEST_F(TileTest, AnimatingFalseClearsAnimateAdd) {
    TileObject t;
    t.init(0, 0, 1, nullptr, true);
    EXPECT_TRUE(t.animateAdd());
    // With no animation running this changes nothing. Only the step from true to false, the end of
    // an animation, uses up animateAdd.
    t.setAnimating(false);
    EXPECT_TRUE(t.animateAdd());
    t.setAnimating(true);
    t.setAnimating(false);
    EXPECT_FALSE(t.animateAdd());
}

}  // namespace
}  // namespace quiblo
