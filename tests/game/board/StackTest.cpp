// Stacking and drawing: layer scales and offsets, tile positions, draw order, fly-in, windows, resets.
#include <cmath>
#include <functional>

#include "engine/display/Stage.h"
#include "engine/render/CountingBackend.h"
#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;
using testing::layerFromText;
using testing::sizedLayer;

using StackTest = BoardTest;

TEST_F(StackTest, LayerScalesAndOffsets) {
    struct Case {
        std::vector<int> sizes;
        std::vector<double> scales;
        std::vector<double> offsets;
    };
    const std::vector<Case> cases = {
        {{1}, {0.9}, {0}},
        {{1, 1, 2}, {0.9, 0.9, 0.81}, {0, 25.92, 30.35232}},
        {{3, 3, 3}, {0.9, 0.9, 0.9}, {0, 25.92, 51.84}},
    };
    for (const auto& c : cases) {
        std::vector<LevelRecord> layers;
        for (int s : c.sizes) layers.push_back(sizedLayer(s));
        makeBoard(layers);
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_NEAR(board->layerScale(i), c.scales[i], 1e-9) << "layer " << i;
            EXPECT_NEAR(board->layerOffsetY(i), c.offsets[i], 1e-9) << "layer " << i;
            EXPECT_EQ(board->layers()[i]->depth(), static_cast<int>(i));
        }
    }
}

TEST_F(StackTest, TilePositionOnTheTopLayer) {
    makeBoard({sizedLayer(1)});
    TileObject& t = tileAt(1, 0);
    EXPECT_NEAR(t.x(), -67.1625, 1e-4);
    EXPECT_NEAR(t.y(), 33.58125, 1e-4);
    EXPECT_NEAR(t.scaleX(), 0.9, 1e-6);
    ASSERT_TRUE(t.tilerect().has_value());
    EXPECT_NEAR(t.tilerect()->width, 129.6, 1e-9);
    EXPECT_NEAR(t.tilerect()->height, 64.8, 1e-9);
    EXPECT_NEAR(t.tilerect()->x, -64.8, 1e-9);
}

TEST_F(StackTest, TopTilesInTheTopContainerDeeperOnesInTheirLayersPictures) {
    makeBoard({sizedLayer(1), sizedLayer(1), sizedLayer(2)});
    EXPECT_EQ(board->topContainer()->numChildren(), 9);
    // One cached picture per lower layer, the deepest drawn first.
    engine::Container* bottom = board->bottomContainer();
    ASSERT_EQ(bottom->numChildren(), 2);
    engine::Container* second = board->layerView(1);
    engine::Container* third = board->layerView(2);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(bottom->getChildAt(0), third);
    EXPECT_EQ(bottom->getChildAt(1), second);
    EXPECT_EQ(second->numChildren(), 9);
    EXPECT_EQ(third->numChildren(), 25);
    EXPECT_TRUE(second->isFlattened());
    EXPECT_TRUE(third->isFlattened());
    // Each picture sits at its layer's offset: 25.92 and 30.35232 down.
    EXPECT_NEAR(second->y(), 25.92, 1e-4);
    EXPECT_NEAR(third->y(), 30.35232, 1e-4);
    // Within a layer, by iso.y * 100 + iso.x.
    auto keyOf = [](const engine::DisplayObject* d) {
        const auto* t = dynamic_cast<const TileObject*>(d);
        return t->iso().y * 100 + t->iso().x;
    };
    const auto* first = dynamic_cast<const TileObject*>(third->getChildAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->layer(), board->layers()[2].get());
    for (int i = 1; i < 25; ++i) EXPECT_LT(keyOf(third->getChildAt(i - 1)), keyOf(third->getChildAt(i)));
    for (int i = 1; i < 9; ++i) {
        EXPECT_LT(keyOf(board->topContainer()->getChildAt(i - 1)), keyOf(board->topContainer()->getChildAt(i)));
    }
    EXPECT_EQ(board->positionIndexSize(), 9u + 9u + 25u);
    // A deeper tile is drawn where the layout puts it: iso (0, 2) at 0.81 is 2 x 30.223... + 30.352 down.
    const TileObject* deep = board->getTileAt(1, 1, 2);
    ASSERT_NE(deep, nullptr);
    const engine::Point at = deep->localToGlobal({0, 0});
    const engine::Point origin = board->tilesBase()->localToGlobal({0, 0});
    EXPECT_NEAR(at.x - origin.x, 0, 1e-3);
    EXPECT_NEAR(at.y - origin.y, 2 * 30.223125 + 30.35232, 1e-3);
}

TEST_F(StackTest, FlyInStartsOffScreenOnTheSideOfItsIsoPosition) {
    struct Case {
        int x, y;         // ord
        int dx, dy;       // -1: from the left / above, +1: from the right / below
    };
    // iso = (y - x, y + x)
    const std::vector<Case> cases = {
        {1, 1, -1, +1},    // iso (0, 2): from the left and from below
        {-1, 0, +1, -1},   // iso (1, -1): from the right and from above
        {0, 0, -1, -1},    // iso (0, 0)
        {-1, 1, +1, -1},   // iso (2, 0)
        {1, -1, -1, -1},   // iso (-2, 0)
    };
    for (const auto& c : cases) {
        makeBoard({sizedLayer(1)});
        TileObject& t = tileAt(c.x, c.y);
        const float destX = t.x();
        const float destY = t.y();
        t.setAnimateAdd(true);
        board->update();
        EXPECT_TRUE(t.animating());
        EXPECT_FLOAT_EQ(t.x(), destX + c.dx * Constants::PLAYERWIDTH) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(t.y(), destY + c.dy * Constants::PLAYERHEIGHT) << c.x << "," << c.y;
        advance(0.25);
        EXPECT_TRUE(t.animating());
        advance(0.25);
        EXPECT_FALSE(t.animating());
        EXPECT_FALSE(t.animateAdd());
        EXPECT_FLOAT_EQ(t.x(), destX);
        EXPECT_FLOAT_EQ(t.y(), destY);
    }
}

TEST_F(StackTest, FlyingTileCannotBeTapped) {
    makeBoard({layerFromText({"1 1"})});
    TileObject& t = tileAt(0, 0);
    t.setAnimateAdd(true);
    board->update();
    board->tapAt({t.x(), t.y()});
    EXPECT_TRUE(events.empty());
}

TEST_F(StackTest, AddMoreTilesEndsTheSelectionAndFliesNewTilesIn) {
    makeBoard({layerFromText({"1 3 1"})});
    tap(0, 0);
    ASSERT_NE(board->selectedTile(), nullptr);
    board->addMoreTiles();
    EXPECT_EQ(board->selectedTile(), nullptr);
    // 3 tiles: ceil((sqrt(3) + 1)^2) = 8 more.
    EXPECT_EQ(board->getTopLayer()->tileCount(), 11);
    int flying = 0;
    for (const auto& t : board->getTopLayer()->tiles()) flying += t->animating() ? 1 : 0;
    EXPECT_EQ(flying, 8);
}

TEST_F(StackTest, GetTileAtAndTopLayerIndex) {
    Gameboard empty;
    EXPECT_EQ(empty.topLayerIndex(), -1);
    EXPECT_EQ(empty.getTopLayer(), nullptr);
    EXPECT_FALSE(empty.getTopLayersBounds().has_value());
    makeBoard({sizedLayer(0), sizedLayer(1)});
    EXPECT_EQ(board->topLayerIndex(), 0);
    EXPECT_NE(board->getTileAt(0, 0, 0), nullptr);
    EXPECT_EQ(board->getTileAt(1, 0, 0), nullptr);
    EXPECT_NE(board->getTileAt(1, 0, 1), nullptr);
    // -1 stands for the layer counter (here 1, the last layer built).
    EXPECT_EQ(board->getTileAt(1, 0), board->getTileAt(1, 0, 1));
    ASSERT_TRUE(board->getTopLayersBounds().has_value());
}

TEST_F(StackTest, ResetEmptiesTheBoardAndReturnsEveryTile) {
    makeBoard({sizedLayer(2), sizedLayer(2)});
    tap(0, 0);
    const std::size_t made = TilePool::created();
    board->reset();
    EXPECT_EQ(board->layers().size(), 0u);
    EXPECT_EQ(board->layerCounter(), -1);
    EXPECT_EQ(board->selectedTile(), nullptr);
    EXPECT_EQ(TilePool::count(), made);
    EXPECT_TRUE(board->touchEnabled());
    ASSERT_NE(board->topContainer(), nullptr);
    EXPECT_EQ(board->topContainer()->numChildren(), 0);
}

TEST_F(StackTest, ClearStopsRotationButLeavesItEnabled) {
    makeBoard({layerFromText({". 2r 1"})});
    TileObject& r = tileAt(0, 0);
    ASSERT_TRUE(r.rotating());
    // Presets become available on the first draw, which starts the rotation.
    EXPECT_TRUE(r.rotationRunning());
    board->clear();
    EXPECT_FALSE(r.rotationRunning());
    EXPECT_TRUE(r.rotating());
    auto& random = scripted({0.99});
    advance(10);
    EXPECT_EQ(random.consumed(), 0u);
    // The next availability change starts it again.
    r.setAvailable(false);
    r.setAvailable(true);
    EXPECT_TRUE(r.rotationRunning());
}

TEST_F(StackTest, ResetCurrentLayerRebuildsTheTopLayer) {
    LevelRecord r = sizedLayer(1);
    r.maxTiles = 9;
    makeBoard({r, sizedLayer(1)});
    tap(0, 0);
    const std::size_t made = TilePool::created();
    board->resetCurrentLayer();
    board->update(true);
    EXPECT_EQ(board->selectedTile(), nullptr);
    EXPECT_EQ(board->getTopLayer()->tileCount(), 9);
    EXPECT_EQ(TilePool::created(), made);  // the same tiles came back from the pool
    for (const auto& t : board->getTopLayer()->tiles()) EXPECT_TRUE(t->available());
}

TEST_F(StackTest, ResetPositionCentresOnTheGameArea) {
    makeBoard({sizedLayer(1)});
    Constants::GAMEAREA = GameRect(10, 20, 960, 640);
    board->resetPosition();
    EXPECT_FLOAT_EQ(board->x(), 490);
    EXPECT_FLOAT_EQ(board->y(), 340);
    Constants::GAMEAREA = GameRect(0, 0, 960, 640);
}

TEST_F(StackTest, OneFrameDrawsTheFlattenedBottomAsOneQuad) {
    makeBoard({sizedLayer(2), sizedLayer(2), sizedLayer(3)});
    engine::CountingBackend backend;
    backend.render(*playStage);
    EXPECT_LE(backend.lastFrameStats().drawCalls, 8);
}

// Drawing the lower layers into their cached pictures is the board's most
// expensive step without a GPU; only a change to what they show may cost it.
TEST_F(StackTest, TheLowerLayersAreDrawnAgainOnlyWhenTheyChange) {
    LevelRecord top = testing::layerFromText({"1 1 1", "1 1 1", "1 1 1"});
    top.refillRate = 1;
    makeBoard({top, sizedLayer(2), sizedLayer(2), sizedLayer(3)});
    engine::CountingBackend backend;
    backend.render(*playStage);
    ASSERT_EQ(backend.texturesRendered(), 3);

    struct Step {
        const char* what;
        std::function<void()> act;
        int pictures;  // cached pictures made by the next frames
    };
    const std::vector<Step> steps = {
        {"update", [&] { board->update(); }, 0},
        {"update(true)", [&] { board->update(true); }, 0},
        {"collapse", [&] { board->collapse(); }, 0},
        {"add tiles", [&] { board->addMoreTiles(); }, 0},
        {"retry", [&] { board->resetCurrentLayer(); board->update(true); }, 0},
        {"a clear with a refill", [&] { tap(0, 0); }, 0},
        {"another clear", [&] { tap(1, 0); }, 0},
        {"a selection", [&] { tap(0, 1); }, 0},
        {"a new colour", [&] { Common::LevelType = Common::LEVELTYPE_BLUE; board->update(true); }, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = backend.texturesRendered();
        const int madeBefore = board->bottomRedraws();
        step.act();
        backend.render(*playStage);
        backend.render(*playStage);
        EXPECT_EQ(backend.texturesRendered() - before, step.pictures);
        EXPECT_EQ(board->bottomRedraws() - madeBefore, step.pictures);
    }
}

// A tutorial layer of the given size holding one 1-PIP tile at the centre.
LevelRecord lastTile(int size) {
    LevelRecord r;
    r.size = size;
    r.tutorial = true;
    r.tutorialTiles = {{0, 0, 1, false}};
    return r;
}

// When the top layer goes, the layer below it takes the second layer's face
// and is drawn again; the deeper ones only move up, unless the layers' scales
// change with them (the dropped layer had another size).
TEST_F(StackTest, ADroppedLayerRedrawsOnlyThePicturesWhoseFaceOrScaleChanged) {
    struct Case {
        int topSize;
        int pictures;
    };
    for (const Case c : {Case{2, 1}, Case{0, 3}}) {
        SCOPED_TRACE(c.topSize);
        makeBoard({lastTile(c.topSize), sizedLayer(2), sizedLayer(2), sizedLayer(2), sizedLayer(3)});
        engine::CountingBackend backend;
        backend.render(*playStage);
        engine::Container* movedOnly = board->layerView(3);
        const double before = movedOnly->y();
        const int drawn = backend.texturesRendered();
        tap(0, 0);
        ASSERT_EQ(events, (std::vector<std::string>{"score 1", "layerremoved"}));
        backend.render(*playStage);
        backend.render(*playStage);
        EXPECT_EQ(backend.texturesRendered() - drawn, c.pictures);
        if (c.pictures == 1) {
            // The same picture, one step up.
            EXPECT_EQ(board->layerView(2), movedOnly);
            EXPECT_NEAR(movedOnly->y(), before - 25.92, 1e-4);
        }
    }
}

// A change too large for one frame is drawn over the next frames, the layers
// nearest the top first; the ones still waiting are hidden, not half drawn.
TEST_F(StackTest, ALargeRedrawIsSpreadOverFramesShallowestFirst) {
    makeBoard({sizedLayer(8), sizedLayer(8), sizedLayer(8), sizedLayer(8)});
    EXPECT_EQ(board->waitingLayers(), 2);
    EXPECT_TRUE(board->layerView(1)->visible());
    EXPECT_TRUE(board->layerView(1)->isFlattened());
    EXPECT_FALSE(board->layerView(2)->visible());
    EXPECT_FALSE(board->layerView(3)->visible());
    advance(1.0 / 60);
    EXPECT_EQ(board->waitingLayers(), 1);
    EXPECT_TRUE(board->layerView(2)->visible());
    EXPECT_TRUE(board->layerView(2)->isFlattened());
    EXPECT_FALSE(board->layerView(3)->visible());
    advance(1.0 / 60);
    EXPECT_EQ(board->waitingLayers(), 0);
    EXPECT_TRUE(board->layerView(3)->visible());
    EXPECT_EQ(board->bottomRedraws(), 3);
    advance(1.0 / 60);
    EXPECT_EQ(board->bottomRedraws(), 3);

    // A tool that needs the whole picture at once.
    Common::LevelType = Common::LEVELTYPE_RED;
    board->update(true);
    EXPECT_EQ(board->waitingLayers(), 2);
    board->finishDrawing();
    EXPECT_EQ(board->waitingLayers(), 0);
    for (std::size_t n = 1; n <= 3; ++n) EXPECT_TRUE(board->layerView(n)->visible());
}

}  // namespace
}  // namespace quiblo
