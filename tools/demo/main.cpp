// quiblo_demo: the engine demo scene in a window (Escape or closing the window quits).
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "tools/demo/DemoScene.h"

int main(int, char**) {
    engine::Services::installDesktop();
    engine::AppOptions options;
    options.title = "Quiblo engine demo";
    options.stageWidth = demo::DemoScene::kStageWidth;
    options.stageHeight = demo::DemoScene::kStageHeight;
    options.width = 1200;
    options.height = 800;
    options.quitOnEscape = true;
    engine::App app(options);
    if (!app.ok()) {
        engine::log("quiblo_demo: no window or renderer could be made");
        return 1;
    }
    demo::DemoScene scene(app.stage(), app.juggler());
    return app.run();
}
