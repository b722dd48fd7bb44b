// quiblo_viewer: opens any group and level of the level table on the board, in a window or headless to PNG.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/services/Services.h"
#include "engine/store/FileStore.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/GameRuntime.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/data/LevelTable.h"
#include "game/objects/TilePool.h"
#include "tools/level_viewer/LevelViewer.h"
#include "tools/toolkit/RuntimeTree.h"
#include "tools/toolkit/ToolOptions.h"

namespace {

// Shown for --help, after a usage error and when the window opens. The option names must match the
// lists given to ToolOptions in main, and the keys those handled in LevelViewer::onKey.
const char* kUsage =
    "usage: quiblo_viewer [--group N] [--level L] [--layers K] [--levels FILE] [--scale 0.5|1|2]\n"
    "                     [--seed S] [--device NAME] [--data-dir DIR] [--shots DIR]\n"
    "                     [--headless --out FILE.png] [--size WxH]\n"
    "  every option takes its value as --name V or --name=V;\n"
    "  the table is the runtime tree's mobile-assets/levels.json unless --levels names one;\n"
    "  screenshots (S) go to --shots DIR, else the pictures folder, under the time they were taken.\n"
    "  window: click tiles to play, drag to pan, ctrl + wheel to zoom;\n"
    "  keys: C collapse, A add tiles, R retry layer, N/P next/previous level,\n"
    "        PageDown/PageUp next/previous group, 0 reset view, S screenshot, Esc quit\n";

// The desktop's pictures folder, else the player's data folder, else here.
std::filesystem::path picturesFolder() {
    std::error_code ec;
    // A variable that names no existing folder is passed over, and the ec overload keeps a file
    // system error from throwing.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg != nullptr && std::filesystem::is_directory(xdg, ec)) {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr) {
        const std::filesystem::path pictures = std::filesystem::path(home) / "Pictures";
        if (std::filesystem::is_directory(pictures, ec)) return pictures;
    }
    if (const std::string data = engine::FileStore::defaultDirectory(); !data.empty()) return data;
    return std::filesystem::current_path(ec);
}

// Returning the exit code lets main report and leave in one statement. Usage errors end with 2,
// failures to open, read or write with 1.
int fail(const std::string& message) {
    std::fprintf(stderr, "quiblo_viewer: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const quiblo::tools::ToolOptions args(
        argc, argv,
        {"--group", "--level", "--layers", "--levels", "--scale", "--seed", "--device", "--data-dir", "--shots",
         "--out", "--size"},
        {"--headless", "--help", "-h"});
    // Checked before --help, so a malformed command line that also asks for help still ends as an
    // error.
    if (!args.ok()) return fail(args.error());
    if (args.has("--help") || args.has("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    quiblo::ViewerOptions options;
    // One flag gathers the failures of all four number reads, so a single check below covers them;
    // absent options keep their defaults.
    bool bad = false;
    options.group = static_cast<int>(args.integer("--group", bad).value_or(options.group));
    options.level = static_cast<int>(args.integer("--level", bad).value_or(options.level));
    // Zero or less means the whole group, as the board stacks it.
    options.maxLayers = static_cast<int>(std::max<long long>(0, args.integer("--layers", bad).value_or(0)));
    engine::DesktopOptions desktop;
    desktop.randomSeed = static_cast<uint64_t>(std::max<long long>(0, args.integer("--seed", bad).value_or(0)));
    if (bad) return fail("--group, --level, --layers and --seed want whole numbers");
    desktop.deviceProfile = args.value("--device").value_or("");
    desktop.dataDirectory = args.value("--data-dir").value_or("");
    const std::string scale = args.value("--scale").value_or("1");
    // Compared as text because the same string names the asset folder: 1.0 would look for 1.0x.
    // The check also means std::stod below gets a string it can parse.
    if (scale != "0.5" && scale != "1" && scale != "2") return fail("--scale is 0.5, 1 or 2");
    const bool headless = args.has("--headless");
    const std::string out = args.value("--out").value_or("");
    int width = 1200;
    int height = 800;
    // sscanf returns the number of fields it filled: 1024x768 gives 2, while 1024 alone gives 1
    // and is refused. Without the option the 1200 by 800 above stands.
    if (const auto size = args.value("--size");
        size && (std::sscanf(size->c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)) {
        return fail("--size is WxH");
    }
    if (headless && out.empty()) return fail("--headless needs --out FILE.png");

    const std::filesystem::path exeDir = quiblo::tools::RuntimeTree::executableDirectory(argv[0]);
    const auto given = args.value("--levels");
    const std::filesystem::path levelFile = quiblo::tools::RuntimeTree::levelTable(given, exeDir);
    // An empty string means there is nothing to report. Testing here ends the run before a window
    // is opened.
    if (const std::string missing = quiblo::tools::RuntimeTree::missingLevelTable(levelFile, given.has_value());
        !missing.empty()) {
        std::fprintf(stderr, "quiblo_viewer: %s\n", missing.c_str());
        return 1;
    }
    std::printf("level table: %s\n", levelFile.string().c_str());

    // Outlives the app, the assets and the viewer; quitting is its destructor.
    quiblo::GameRuntime runtime;
    quiblo::GameRuntime::Scope current(runtime);
    // The seed, device profile and data folder travel only in desktop, so they take effect in
    // window runs alone.
    if (!headless) engine::Services::installDesktop(desktop);
    options.screenshotDir = args.value("--shots").value_or(picturesFolder().string());

    engine::AppOptions appOptions;
    appOptions.title = "Quiblo level viewer";
    appOptions.headless = headless;
    appOptions.width = width;
    appOptions.height = height;
    appOptions.quitOnEscape = true;
    appOptions.juggler = &quiblo::GameJuggler::get();
    engine::App app(appOptions);
    if (!app.ok()) {
        std::fprintf(stderr, "quiblo_viewer: could not open the %s\n", headless ? "headless renderer" : "window");
        return 1;
    }

    engine::AssetManager assets(static_cast<float>(std::stod(scale)));
    assets.setBaseDirectory(exeDir);
    assets.enqueueFolder("mobile-assets/" + scale + "x");
    assets.loadQueue();
    quiblo::Assets::loadManager(&assets);
    quiblo::Constants::setDeviceScaling(quiblo::DeviceLayout::Phone);

    // Must succeed before the viewer exists, since its constructor loads a group straight away.
    if (!quiblo::Common::init(levelFile.string())) {
        std::fprintf(stderr, "quiblo_viewer: could not read the level table %s\n", levelFile.string().c_str());
        return 1;
    }
    quiblo::TilePool::init(100, 25);

    int rc = 0;
    {
        // The inner block destroys the viewer while app and assets are still alive; its destructor
        // takes its listener off the app's stage.
        quiblo::LevelViewer viewer(app, options);
        if (headless) {
            // app.run is not called in this mode, so the frames are stepped by hand before the
            // picture is taken.
            app.runFrames(2);
            if (!viewer.screenshot(out)) {
                std::fprintf(stderr, "quiblo_viewer: could not write %s\n", out.c_str());
                rc = 1;
            }
        } else {
            std::fputs(kUsage, stdout);
            app.setKeyListener([&viewer](const engine::KeyEvent& k) { viewer.onKey(k); });
            rc = app.run();
            // The listener holds a reference to viewer, which dies at the end of this block, so it
            // is removed first.
            app.setKeyListener(nullptr);
        }
    }
    // assets is a local of main, so its address is withdrawn before it is destroyed.
    quiblo::Assets::loadManager(nullptr);
    return rc;
}
