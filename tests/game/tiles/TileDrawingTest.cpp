// Tile drawing on a small fixture atlas whose dots are wider than tall: face size and centring, dot scale and positions.
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetManager.h"
#include "engine/display/ImageData.h"
#include "game/Assets.h"
#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;

// A 200 x 100 face and a 20 x 12 dot: with the phone's tile scale 0.75 the
// face is 150 x 75 and the dots 15 x 9, 13.5 x 8.1 or 12 x 7.2 by value. A dot
// that is not square tells a dot's width from its height in every formula.
const char* kAtlasXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<TextureAtlas imagePath="tiles-fixture.png">
  <SubTexture name="tile-white" x="0" y="0" width="200" height="100"/>
  <SubTexture name="tile-dot-gray" x="210" y="0" width="20" height="12"/>
</TextureAtlas>
)";

class TileDrawingTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("quiblo-tile-fixture-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "tiles-fixture.xml") << kAtlasXml;
        ASSERT_TRUE(engine::ImageData(256, 128, {255, 255, 255, 255}).savePng((folder / "tiles-fixture.png").string()));
        assets = std::make_unique<engine::AssetManager>(1.0f);
        assets->setBaseDirectory(folder);
        assets->enqueueFolder(".");
        assets->loadQueue();
        Assets::loadManager(assets.get());
        ASSERT_NE(Assets::getTexture("tile-dot-gray"), nullptr);
    }
    void TearDown() override {
        Assets::loadManager(nullptr);
        assets.reset();
        std::filesystem::remove_all(folder);
        BoardTest::TearDown();
    }
    std::filesystem::path folder;
    std::unique_ptr<engine::AssetManager> assets;
};

TEST_F(TileDrawingTest, FaceIsScaledAndCentred) {
    TileObject t;
    t.init(0, 0, 3);
    const engine::Image& face = t.faceImage();
    ASSERT_NE(face.texture(), nullptr);
    EXPECT_FLOAT_EQ(face.scaleX(), 0.75f);
    EXPECT_FLOAT_EQ(face.x(), -75);
    EXPECT_FLOAT_EQ(face.y(), -37.5f);
    t.destroy();
}

TEST_F(TileDrawingTest, DotPositionsByValue) {
    struct Dot {
        double x, y;
    };
    struct Case {
        int value;
        float scale;
        std::vector<Dot> at;  // top-left corners, in the order the dots are shown
    };
    // Face 150 x 75 centred (x0 -75, y0 -37.5). Dots 15 x 9 (value 1),
    // 13.5 x 8.1 (value 2), 12 x 7.2 (3 to 9).
    const Dot M1{-7.5, -8.25};
    const Dot T2{-6.75, -23}, B2{-6.75, 5};
    const Dot T{-6, -27}, M{-6, -7.35}, B{-6, 8};
    const Dot L4{-44, -7.35}, R4{27, -7.35};  // R4 steps by half the dot's height
    const Dot L{-48, -7.35}, R{29, -7.35};    // R by half its width
    const Dot UL{-37, -17}, UR{6, -17}, LL{-37, 2}, LR{6, 2};
    const std::vector<Case> cases = {
        {1, 0.75f, {M1}},
        {2, 0.675f, {T2, B2}},
        {3, 0.6f, {T, M, B}},
        {4, 0.6f, {T, B, L4, R4}},
        {5, 0.6f, {T, B, L4, R4, M}},
        {6, 0.6f, {T, B, L, R, UL, LR}},
        {7, 0.6f, {T, B, L, R, UL, LR, M}},
        {8, 0.6f, {T, B, L, R, UL, LR, LL, UR}},
        {9, 0.6f, {T, B, L, R, UL, LR, LL, UR, M}},
    };
    TileObject t;
    for (const auto& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        t.init(0, 0, c.value);
        ASSERT_EQ(t.visibleDotCount(), c.value);
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            const engine::Image& dot = t.dotImage(static_cast<int>(i));
            ASSERT_NE(dot.texture(), nullptr);
            EXPECT_FLOAT_EQ(dot.scaleX(), c.scale);
            EXPECT_NEAR(dot.x(), c.at[i].x, 1e-3) << "dot " << i;
            EXPECT_NEAR(dot.y(), c.at[i].y, 1e-3) << "dot " << i;
        }
        t.destroy();
    }
    t.init(0, 0, 0);
    EXPECT_EQ(t.visibleDotCount(), 0);
    t.destroy();
}

}  // namespace
}  // namespace quiblo
