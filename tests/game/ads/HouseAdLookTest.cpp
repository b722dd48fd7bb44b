// The house ad drawn by the headless renderer with the generated art: what shows at moments of the video.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ads/HouseAdNetwork.h"
#include "engine/anim/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/Stage.h"
#include "engine/render/HeadlessRenderer.h"
#include "game/Assets.h"
#include "game/manager/AdManager.h"

namespace quiblo {
namespace {

class HouseAdLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path runtime(QUIBLO_RUNTIME_DIR);
        ASSERT_TRUE(std::filesystem::exists(runtime / "mobile-assets" / "1x")) << "no generated art under " << runtime;
        assets = std::make_unique<engine::AssetManager>(1.0f);
        assets->setBaseDirectory(runtime);
        assets->enqueueFolder("mobile-assets/1x");
        assets->enqueueFolder("mobile-assets/fonts-atlas");
        assets->loadQueue();
        Assets::loadManager(assets.get());
    }
    void TearDown() override {
        network.reset();
        Assets::loadManager(nullptr);
    }

    // Plays one ad of the kind on a fresh stage of the size and stops `seconds` into it.
    engine::ImageData frameAt(bool rewarded, double seconds, float w = 960, float h = 640, const char* file = nullptr) {
        stage = std::make_unique<engine::Stage>(w, h);
        network = std::make_unique<engine::HouseAdNetwork>();
        network->attach(*stage, juggler, assets.get(), AdManager::housePromotion());
        network->configure("1.0", "app", {});
        network->start("id", "sig");
        network->cacheInterstitial("Default");
        juggler.advanceTime(engine::HouseAdNetwork::kLoadSeconds);
        if (rewarded) network->playRewardedVideo("zone", false);
        else network->showInterstitial("Default");
        for (double t = 0; t < seconds - 1e-9; t += 0.05) juggler.advanceTime(std::min(0.05, seconds - t));
        engine::HeadlessRenderer out(static_cast<int>(w), static_cast<int>(h));
        out.render(*stage);
        if (const char* dir = std::getenv("QUIBLO_SCREENSHOT_DIR"); dir && file) {
            out.savePng((std::filesystem::path(dir) / file).string());
        }
        return out.readPixels();
    }

    engine::Juggler juggler;
    std::unique_ptr<engine::AssetManager> assets;
    std::unique_ptr<engine::Stage> stage;
    std::unique_ptr<engine::HouseAdNetwork> network;
};

engine::Color pixel(const engine::ImageData& img, float x, float y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

::testing::AssertionResult isWhite(engine::Color c) {
    if (c.r > 235 && c.g > 235 && c.b > 235) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// Pink world's scene (the fourth, from 5.75 s): its tiles have landed by 6.4 s.
TEST_F(HouseAdLookTest, WorldSceneShowsTheWorldsTilesOnItsBackground) {
    const engine::ImageData img = frameAt(true, 6.4, 960, 640, "rewarded-06.4.png");
    EXPECT_EQ(network->panel()->currentWorld(), 3);
    // The back cell of the 3 x 3 layer, centred 86 points above the board's
    // centre (480, 360), has the world's colour; 40 points left of its dots.
    const engine::Color tile = pixel(img, 440, 272);
    EXPECT_GT(tile.r, 180);
    EXPECT_GT(tile.r, tile.g + 60);
    EXPECT_GT(tile.b, tile.g);
    // Away from the board: the pink world's dark background.
    const engine::Color bg = pixel(img, 120, 220);
    EXPECT_GT(bg.r, bg.g + 15);
    EXPECT_LT(bg.r + bg.g + bg.b, 300);
}

TEST_F(HouseAdLookTest, CloseControlIsDrawnOnlyOnceTheVideoHasEnded) {
    const engine::ImageData before = frameAt(true, 14.75, 960, 640, "rewarded-14.75.png");
    const engine::Rect close = network->panel()->closeControlBounds();
    EXPECT_LT(pixel(before, close.x + 4, close.y + 4).g, 120);
    const engine::ImageData after = frameAt(true, 15.0, 960, 640, "rewarded-15.0.png");
    EXPECT_TRUE(isWhite(pixel(after, close.x + 4, close.y + 4)));
    EXPECT_TRUE(isWhite(pixel(after, close.x + close.width - 4, close.y + close.height - 4)));
}

TEST_F(HouseAdLookTest, PanelCoversWiderAndNarrowerStages) {
    for (float w : {1136.0f, 853.0f}) {
        const engine::ImageData img = frameAt(false, 4.0, w, 640, w > 960 ? "interstitial-1136.png" : "interstitial-853.png");
        const engine::Rect close = network->panel()->closeControlBounds();
        EXPECT_NEAR(close.x + close.width, w - 16, 0.5) << "the close control keeps to the right edge";
        EXPECT_TRUE(isWhite(pixel(img, close.x + 4, close.y + 4)));
        // The bottom-right corner is the progress bar's track, not the clear colour.
        const engine::Color corner = pixel(img, w - 2, 636);
        EXPECT_GT(corner.r + corner.g + corner.b, 60);
    }
}

// Writes a frame of every phase when QUIBLO_SCREENSHOT_DIR is set, for a look by eye.
TEST_F(HouseAdLookTest, EveryPhaseDraws) {
    for (double t : {1.0, 2.6, 11.7, 13.0}) {
        const std::string name = "rewarded-" + std::to_string(t).substr(0, 4) + ".png";
        const engine::ImageData img = frameAt(true, t, 960, 640, name.c_str());
        // The logo's letters or the tiles put white somewhere in the middle band.
        bool white = false;
        for (float y = 200; y < 440 && !white; y += 2)
            for (float x = 240; x < 720 && !white; x += 2) white = isWhite(pixel(img, x, y));
        EXPECT_TRUE(white) << "at " << t << " s";
    }
    frameAt(false, 2.5, 960, 640, "interstitial-2.5.png");
}

}  // namespace
}  // namespace quiblo
