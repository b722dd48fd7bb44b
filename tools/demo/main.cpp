// quiblo_demo: the engine demo scene in a window (Escape or closing the window quits).
// `quiblo_demo --screenshot out.png` draws one second of it headless into a PNG instead.
#include "engine/app/App.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/Services.h"
#include "tools/demo/DemoScene.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

int main(int argc, char** argv) {
    const bool screenshot = argc == 3 && std::string(argv[1]) == "--screenshot";
    if (argc > 1 && !screenshot) {
        engine::log("usage: quiblo_demo [--screenshot out.png]");
        return 2;
    }
    engine::Runtime runtime;  // outlives the app, the scene and the assets
    engine::Runtime::Scope current(runtime);
    engine::Services::installDesktop();
    engine::AppOptions options;
    options.title = "Quiblo engine demo";
    options.stageWidth = demo::DemoScene::kStageWidth;
    options.stageHeight = demo::DemoScene::kStageHeight;
    options.width = 1200;
    options.height = 800;
    options.quitOnEscape = true;
    options.headless = screenshot;
    if (screenshot) {
        options.width = 960;
        options.height = 640;
        options.rememberWindow = false;
    }
    engine::App app(options);
    if (!app.ok()) {
        engine::log("quiblo_demo: no window or renderer could be made");
        return 1;
    }
    demo::DemoScene scene(app.stage(), app.juggler());

    // The game's generated atlases, when the art generator has made them: a
    // few of their textures join the scene. Without them the demo is complete.
    engine::AssetManager assets(1.0f);
    const std::filesystem::path art = assets.baseDirectory() / "mobile-assets" / "1x";
    std::error_code error;
    if (std::filesystem::is_directory(art, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(art, error)) {
            if (entry.path().extension() == ".xml") assets.enqueueFile(entry.path().string());
        }
        assets.loadQueue();
        std::vector<engine::TextureRef> textures;
        for (const std::string& name : assets.getTextureNames()) textures.push_back(assets.getTexture(name));
        scene.showGameArt(textures);
    }
    if (screenshot) {
        app.runFrames(60);
        return app.headlessRenderer()->savePng(argv[2]) ? 0 : 1;
    }
    return app.run();
}
