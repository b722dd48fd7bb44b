// The viewer's screenshots: read back from the window's own renderer, saved under the time they were taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/app/App.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/ImageData.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/core/GameJuggler.h"
#include "game/objects/TilePool.h"
#include "tools/level_viewer/LevelViewer.h"

namespace quiblo {
namespace {

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Constants::setDeviceScaling(DeviceLayout::Phone);
        const std::filesystem::path runtime = QUIBLO_RUNTIME_DIR;
        ASSERT_TRUE(std::filesystem::exists(runtime / "mobile-assets" / "1x")) << "no generated atlas";
        assets = std::make_unique<engine::AssetManager>(1.0f);
        assets->setBaseDirectory(runtime);
        assets->enqueueFolder("mobile-assets/1x");
        assets->loadQueue();
        Assets::loadManager(assets.get());
        ASSERT_TRUE(Common::init((runtime / "mobile-assets" / "levels.json").string()));
        TilePool::init(100, 25);
        shots = std::filesystem::temp_directory_path() / ("quiblo-viewer-shots-" + std::to_string(::getpid()));
        std::filesystem::remove_all(shots);
    }
    void TearDown() override {
        Assets::loadManager(nullptr);
        assets.reset();
        std::filesystem::remove_all(shots);
    }
    std::unique_ptr<engine::AssetManager> assets;
    std::filesystem::path shots;
};

// The window here is SDL's dummy video driver with its software renderer:
// the shot must come from that renderer, the one the window shows.
TEST_F(ViewerTest, TheScreenshotIsTheWindowsOwnFrame) {
    engine::AppOptions o;
    o.width = 640;
    o.height = 400;
    o.rememberWindow = false;
    o.vsync = false;
    o.juggler = &GameJuggler::get();
    engine::App app(o);
    ASSERT_TRUE(app.ok());
    ASSERT_NE(dynamic_cast<engine::SdlRenderBackend*>(app.renderer()), nullptr) << "not a window";
    {
        ViewerOptions options;
        options.group = 1;
        options.level = 4;
        options.screenshotDir = shots.string();
        LevelViewer viewer(app, options);
        app.runFrames(2);
        const std::string path = viewer.screenshotPath();
        EXPECT_EQ(std::filesystem::path(path).parent_path(), shots);
        ASSERT_TRUE(viewer.screenshot(path)) << path;
        const auto image = engine::ImageData::loadPng(path);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, app.outputWidth());
        EXPECT_EQ(image->height, app.outputHeight());
        // The window renderer's own frame of the same scene, read back as it was drawn.
        auto* window = dynamic_cast<engine::SdlRenderBackend*>(app.renderer());
        engine::ImageData shown(app.outputWidth(), app.outputHeight());
        window->setPresentOnEndFrame(false);
        window->render(app.stage());
        ASSERT_TRUE(window->readPixels(shown.width, shown.height, shown.rgba.data()));
        window->setPresentOnEndFrame(true);
        ASSERT_EQ(shown.rgba.size(), image->rgba.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < shown.rgba.size(); ++i) {
            if (std::abs(int(shown.rgba[i]) - int(image->rgba[i])) > 1) ++differing;
        }
        // Pixel for pixel: a picture drawn by another renderer (the headless one
        // follows the GL renderer's rules, not this one's) differs in thousands.
        EXPECT_EQ(differing, 0u);
        engine::HeadlessRenderer other(app.outputWidth(), app.outputHeight());
        other.render(app.stage());
        const engine::ImageData elsewhere = other.readPixels();
        std::size_t otherDiffering = 0;
        for (std::size_t i = 0; i < elsewhere.rgba.size(); ++i) {
            if (std::abs(int(elsewhere.rgba[i]) - int(image->rgba[i])) > 1) ++otherDiffering;
        }
        EXPECT_GT(otherDiffering, 0u) << "the two renderers draw alike here: the check above proves nothing";
        // And it shows tiles: a good part of it is the white of open faces, not the dark backdrop.
        std::size_t white = 0;
        for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4) {
            if (image->rgba[i] + image->rgba[i + 1] + image->rgba[i + 2] > 660) ++white;
        }
        EXPECT_GT(white, image->rgba.size() / 4 / 10);
    }
}

TEST_F(ViewerTest, ShotsAreNamedAfterTheMomentAndNeverOverwritten) {
    engine::AppOptions o;
    o.headless = true;
    o.width = 320;
    o.height = 200;
    o.juggler = &GameJuggler::get();
    engine::App app(o);
    ASSERT_TRUE(app.ok());
    ViewerOptions options;
    options.group = 2;
    options.level = 3;
    options.screenshotDir = shots.string();
    LevelViewer viewer(app, options);
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const std::string path = viewer.screenshotPath();
        ASSERT_TRUE(viewer.screenshot(path));
        names.insert(path);
        const std::string name = std::filesystem::path(path).filename().string();
        // quiblo-viewer-YYYYMMDD-HHMMSS-mmm-2-3.png (a suffix when that moment is taken)
        EXPECT_EQ(name.rfind("quiblo-viewer-2", 0), 0u) << name;
        EXPECT_NE(name.find("-2-3"), std::string::npos) << name;
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shots), std::filesystem::directory_iterator()), 3);
}

}  // namespace
}  // namespace quiblo
