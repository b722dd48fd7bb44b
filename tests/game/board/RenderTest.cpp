// The board drawn by the headless renderer with the generated atlas: faces where the layout puts them.
#include "engine/display/Stage.h"
#include "engine/render/HeadlessRenderer.h"
#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;
using testing::layerFromText;

class RenderTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        atlas = std::make_unique<testing::GeneratedAtlas>();
        ASSERT_TRUE(atlas->loaded());
        playStage->color = engine::Color::rgb(0x000000);
    }
    void TearDown() override {
        board.reset();
        atlas.reset();
        BoardTest::TearDown();
    }
    engine::Color pixelAt(engine::Point stagePoint) {
        engine::HeadlessRenderer out(960, 640);
        out.render(*playStage);
        const engine::ImageData img = out.readPixels();
        const auto x = static_cast<std::size_t>(stagePoint.x);
        const auto y = static_cast<std::size_t>(stagePoint.y);
        const std::size_t i = (y * static_cast<std::size_t>(img.width) + x) * 4;
        return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
    }
    std::unique_ptr<testing::GeneratedAtlas> atlas;
};

// A point on the face away from the dots: halfway to the left corner of the diamond.
engine::Point faceProbe(const TileObject& t) { return t.localToGlobal({-40, -4}); }

TEST_F(RenderTest, AvailableFaceIsWhiteAndTheSelectedOneTakesTheSelectionColour) {
    makeBoard({layerFromText({"2 2"})});
    TileObject& t = tileAt(0, 0);
    const engine::Color white = pixelAt(faceProbe(t));
    EXPECT_GT(white.r, 200);
    EXPECT_GT(white.g, 200);
    EXPECT_GT(white.b, 200);
    tap(0, 0);
    const engine::Color blue = pixelAt(faceProbe(t));
    EXPECT_GT(blue.b, blue.r + 40);  // "tile-blue" in the default scheme
    // Nothing is drawn far from the tiles.
    const engine::Color empty = pixelAt({5, 5});
    EXPECT_LT(empty.r + empty.g + empty.b, 30);
}

TEST_F(RenderTest, DeeperLayerShowsBelowTheTopOneThroughTheFlattenedDrawing) {
    makeBoard({layerFromText({"1"}), layerFromText({". . .", ". . .", ". . 1"})});
    TileObject* deep = board->getTileAt(1, 1, 1);
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(board->layerView(1), nullptr);
    ASSERT_TRUE(board->layerView(1)->isFlattened());
    // Second-layer face: "tile-gray-dark", darker than white and not black.
    const engine::Color c = pixelAt(faceProbe(*deep));
    EXPECT_GT(c.r + c.g + c.b, 60);
    EXPECT_LT(c.r + c.g + c.b, 600);
}

}  // namespace
}  // namespace quiblo
