// Tile drawing with the generated atlas: face size and centring, dot scale and the dot positions by value.
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/assets/AssetManager.h"
#include "game/Assets.h"
#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;

class TileDrawingTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        if (!std::filesystem::exists(std::filesystem::path(QUIBLO_RUNTIME_DIR) / "mobile-assets" / "1x")) {
            GTEST_SKIP() << "no generated atlas";
        }
        assets = std::make_unique<engine::AssetManager>(1.0f);
        assets->setBaseDirectory(QUIBLO_RUNTIME_DIR);
        assets->enqueueFolder("mobile-assets/1x");
        assets->loadQueue();
        Assets::loadManager(assets.get());
    }
    void TearDown() override {
        Assets::loadManager(nullptr);
        assets.reset();
        BoardTest::TearDown();
    }
    std::unique_ptr<engine::AssetManager> assets;
};

TEST_F(TileDrawingTest, FaceIsScaledAndCentred) {
    TileObject t;
    t.init(0, 0, 3);
    const engine::Image& face = t.faceImage();
    ASSERT_NE(face.texture(), nullptr);
    const double s = Constants::TILEBASESCALE * Assets::ASSETSCALEFACTOR;  // 0.75
    EXPECT_FLOAT_EQ(face.scaleX(), static_cast<float>(s));
    EXPECT_FLOAT_EQ(face.x(), static_cast<float>(-face.texture()->width() * s / 2));
    EXPECT_FLOAT_EQ(face.y(), static_cast<float>(-face.texture()->height() * s / 2));
}

TEST_F(TileDrawingTest, DotPositions) {
    TileObject t;
    t.init(0, 0, 1);
    const double base = Constants::TILEBASESCALE * Assets::ASSETSCALEFACTOR;
    const double w = t.faceImage().texture()->width() * base;
    const double h = t.faceImage().texture()->height() * base;
    const double x0 = -w / 2;
    const double y0 = -h / 2;
    struct Case {
        int value;
        double dotScale;
        // Each expected corner as a function of the scaled dot size.
        std::vector<std::function<std::pair<double, double>(double, double)>> at;
    };
    auto M = [&](double dw, double dh) { return std::pair{-dw / 2, y0 + 0.45 * h - dh / 2}; };
    auto T2 = [&](double dw, double dh) { return std::pair{-dw / 2, std::floor(y0 + 0.25 * h - dh / 2)}; };
    auto B2 = [&](double dw, double dh) { return std::pair{-dw / 2, std::ceil(y0 + 0.5 * h + dh / 2)}; };
    auto T = [&](double dw, double dh) { return std::pair{-dw / 2, std::floor(y0 + 0.2 * h - dh / 2)}; };
    auto B = [&](double dw, double dh) { return std::pair{-dw / 2, std::ceil(y0 + 0.55 * h + dh / 2)}; };
    auto L4 = [&](double dw, double dh) { return std::pair{std::floor(x0 + 0.25 * w - dw / 2), y0 + 0.45 * h - dh / 2}; };
    auto R4 = [&](double, double dh) { return std::pair{std::ceil(x0 + 0.65 * w + dh / 2), y0 + 0.45 * h - dh / 2}; };
    auto L = [&](double dw, double dh) { return std::pair{std::floor(x0 + 0.225 * w - dw / 2), y0 + 0.45 * h - dh / 2}; };
    auto R = [&](double dw, double dh) { return std::pair{std::ceil(x0 + 0.65 * w + dw / 2), y0 + 0.45 * h - dh / 2}; };
    auto UL = [&](double dw, double dh) {
        return std::pair{std::ceil(x0 + 0.21 * w + dw / 2), std::floor(y0 + 0.325 * h - dh / 2)};
    };
    auto UR = [&](double dw, double dh) {
        return std::pair{std::ceil(x0 + 0.495 * w + dw / 2), std::floor(y0 + 0.325 * h - dh / 2)};
    };
    auto LL = [&](double dw, double dh) {
        return std::pair{std::ceil(x0 + 0.21 * w + dw / 2), std::floor(y0 + 0.58 * h - dh / 2)};
    };
    auto LR = [&](double dw, double dh) {
        return std::pair{std::ceil(x0 + 0.495 * w + dw / 2), std::floor(y0 + 0.58 * h - dh / 2)};
    };
    const std::vector<Case> cases = {
        {1, 1.0, {M}},
        {2, 0.9, {T2, B2}},
        {3, 0.8, {T, M, B}},
        {4, 0.8, {T, B, L4, R4}},
        {5, 0.8, {T, B, L4, R4, M}},
        {6, 0.8, {T, B, L, R, UL, LR}},
        {8, 0.8, {T, B, L, R, UL, LR, LL, UR}},
        {9, 0.8, {T, B, L, R, UL, LR, LL, UR, M}},
    };
    for (const auto& c : cases) {
        t.init(0, 0, c.value);
        ASSERT_EQ(t.visibleDotCount(), c.value);
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            const engine::Image& dot = t.dotImage(static_cast<int>(i));
            ASSERT_NE(dot.texture(), nullptr);
            const double scale = base * c.dotScale;
            EXPECT_FLOAT_EQ(dot.scaleX(), static_cast<float>(scale)) << c.value;
            const auto [ex, ey] = c.at[i](dot.texture()->width() * scale, dot.texture()->height() * scale);
            EXPECT_NEAR(dot.x(), ex, 1e-3) << "value " << c.value << " dot " << i;
            EXPECT_NEAR(dot.y(), ey, 1e-3) << "value " << c.value << " dot " << i;
        }
    }
}

}  // namespace
}  // namespace quiblo
