// quiblo_viewer: opens any group and level of the level table on the board, in a window or headless to PNG.
#include <SDL.h>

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
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/GameRuntime.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/data/LevelTable.h"
#include "game/objects/TilePool.h"
#include "tools/level_viewer/LevelViewer.h"

namespace {

const char* kUsage =
    "usage: quiblo_viewer [--group N] [--level L] [--layers K] [--levels FILE] [--scale 0.5|1|2]\n"
    "                     [--seed S] [--headless --out FILE.png] [--size WxH]\n"
    "  window: click tiles to play, drag to pan, ctrl + wheel to zoom;\n"
    "  keys: C collapse, A add tiles, R retry layer, N/P next/previous level,\n"
    "        PageDown/PageUp next/previous group, 0 reset view, S screenshot, Esc quit\n";

std::filesystem::path executableDir() {
    char* base = SDL_GetBasePath();
    std::filesystem::path dir = base != nullptr ? std::filesystem::path(base) : std::filesystem::current_path();
    SDL_free(base);
    return dir;
}

std::string findLevelFile(const std::string& given, const std::filesystem::path& exeDir) {
    if (!given.empty()) return given;
    const std::vector<std::filesystem::path> candidates = {
        exeDir / "mobile-assets" / quiblo::LevelTable::FILE_NAME,
        exeDir / quiblo::LevelTable::FILE_NAME,
        std::filesystem::path(QUIBLO_SOURCE_DIR) / "game" / "data" / quiblo::LevelTable::FILE_NAME,
    };
    for (const auto& c : candidates) {
        std::error_code ec;
        if (std::filesystem::exists(c, ec)) return c.string();
    }
    return candidates.front().string();
}

bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0') return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> rest;
    const engine::DesktopOptions desktop = engine::DesktopOptions::fromArguments(argc, argv, &rest);
    quiblo::ViewerOptions options;
    bool headless = false;
    std::string out;
    std::string levelsFile;
    std::string scale = "1";
    int width = 1200;
    int height = 800;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= rest.size()) {
                std::fprintf(stderr, "%s needs a value\n%s", name, kUsage);
                std::exit(2);
            }
            return rest[++i].c_str();
        };
        bool ok = true;
        if (a == "--group") {
            ok = parseInt(value("--group"), options.group);
        } else if (a == "--level") {
            ok = parseInt(value("--level"), options.level);
        } else if (a == "--layers") {
            ok = parseInt(value("--layers"), options.maxLayers);
        } else if (a == "--levels") {
            levelsFile = value("--levels");
        } else if (a == "--scale") {
            scale = value("--scale");
            ok = scale == "0.5" || scale == "1" || scale == "2";
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--out") {
            out = value("--out");
        } else if (a == "--size") {
            ok = std::sscanf(value("--size"), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (i == 0 && a == argv[0]) {
            continue;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "bad argument: %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (headless && out.empty()) {
        std::fprintf(stderr, "--headless needs --out FILE.png\n%s", kUsage);
        return 2;
    }

    // Outlives the app, the assets and the viewer; quitting is its destructor.
    quiblo::GameRuntime runtime;
    quiblo::GameRuntime::Scope current(runtime);
    if (!headless) engine::Services::installDesktop(desktop);
    const std::filesystem::path exeDir = executableDir();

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

    const std::string levelFile = findLevelFile(levelsFile, exeDir);
    if (!quiblo::Common::init(levelFile)) {
        std::fprintf(stderr, "quiblo_viewer: could not read the level table %s\n", levelFile.c_str());
        return 1;
    }
    quiblo::TilePool::init(100, 25);

    int rc = 0;
    {
        quiblo::LevelViewer viewer(app, options);
        if (headless) {
            // Frames are drawn by the shot alone: the app's own software frames
            // would draw the cached bottom layers as one large quad.
            app.stage().setVisible(false);
            app.runFrames(2);
            app.stage().setVisible(true);
            if (!viewer.screenshot(out)) {
                std::fprintf(stderr, "quiblo_viewer: could not write %s\n", out.c_str());
                rc = 1;
            }
        } else {
            std::fputs(kUsage, stdout);
            app.setKeyListener([&viewer](const engine::KeyEvent& k) { viewer.onKey(k); });
            rc = app.run();
            app.setKeyListener(nullptr);
        }
    }
    quiblo::Assets::loadManager(nullptr);
    return rc;
}
