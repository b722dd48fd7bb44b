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

TEST_F(HouseAdLookTest, Moments) {
    frameAt(true, 1.0, 960, 640, "rewarded-01.0.png");
    frameAt(true, 2.6, 960, 640, "rewarded-02.6.png");
    frameAt(true, 6.4, 960, 640, "rewarded-06.4.png");
    frameAt(true, 11.7, 960, 640, "rewarded-11.7.png");
    frameAt(true, 13.0, 960, 640, "rewarded-13.0.png");
    frameAt(true, 15.0, 960, 640, "rewarded-15.0.png");
    frameAt(false, 2.0, 960, 640, "interstitial-02.0.png");
    frameAt(false, 4.0, 1136, 640, "interstitial-04.0-1136.png");
    frameAt(true, 15.0, 853, 640, "rewarded-15.0-853.png");
}

}  // namespace
}  // namespace quiblo
