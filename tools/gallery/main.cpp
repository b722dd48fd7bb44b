// quiblo_gallery: every panel in every level-type colour at three stage sizes, to PNGs or in a window.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/Stage.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/GameRuntime.h"
#include "game/Menu.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "tools/gallery/GalleryCatalogue.h"
#include "tools/gallery/GalleryScene.h"

namespace {

const char* kUsage =
    "usage: quiblo_gallery [--out DIR] [--only NAME]...\n"
    "  --out DIR    writes NAME-COLOUR-WxH.png for every panel, level-type colour and stage size, headless\n"
    "  --only NAME  only the panels whose names contain NAME\n"
    "  window: Left/Right panel, Up/Down colour, PageUp/PageDown stage size, Tab and Enter drive the\n"
    "          panel's own focus, clicks press its buttons (printed), Esc quits\n";

// Gives the size part of file names and of the printed line, such as "960x640".
std::string sizeName(const gallery::GalleryScene::Size& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Draws each entry in nine colours at three sizes, so one entry gives 27 files. A missing folder
// or renderer stops the run at once; a file that cannot be written is counted and the rest go on.
// The result is 0 only if none failed.
int writeAll(const std::vector<gallery::GalleryEntry>& entries, const std::filesystem::path& out) {
    std::error_code ec;
    // The error_code form reports failure through ec instead of throwing, and a folder that
    // already exists is not an error.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "quiblo_gallery: cannot make %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    int written = 0, failed = 0;
    for (const gallery::GalleryScene::Size& size : gallery::GalleryScene::stageSizes()) {
        engine::Stage stage(static_cast<float>(size.width), static_cast<float>(size.height));
        engine::HeadlessRenderer renderer(size.width, size.height);
        if (!renderer.ok()) {
            std::fprintf(stderr, "quiblo_gallery: no headless renderer\n");
            return 1;
        }
        // Declared after the stage so that it is destroyed first: its destructor releases the
        // panels while the stage they were added to still exists.
        gallery::GalleryScene scene(stage);
        // Comes before any show(), because panels are built and centred from the layout values
        // this sets.
        scene.setStageSize(size);
        for (const gallery::GalleryEntry& entry : entries) {
            for (int type : gallery::GalleryScene::levelTypes()) {
                // Nothing is pressed in a headless run, so the reports are dropped.
                scene.show(entry, type, [](const std::string&) {});
                renderer.render(stage);
                const std::string file =
                    entry.name + "-" + quiblo::Common::getLevelTypeColor(type) + "-" + sizeName(size) + ".png";
                if (renderer.savePng((out / file).string())) {
                    ++written;
                } else {
                    std::fprintf(stderr, "quiblo_gallery: could not write %s\n", file.c_str());
                    ++failed;
                }
            }
        }
    }
    std::printf("quiblo_gallery: %d pictures in %s\n", written, out.string().c_str());
    return failed == 0 ? 0 : 1;
}

// Pages through the pictures in a window.
class Browser {
public:
    // Shows the first picture at once, so entries must not be empty; main returns before this
    // point when nothing matches.
    Browser(engine::App& app, std::vector<gallery::GalleryEntry> entries)
        : app_(app), entries_(std::move(entries)), scene_(app.stage()) {
        showCurrent();
    }

    void onKey(const engine::KeyEvent& k) {
        // Key releases are ignored, or each press would page twice.
        if (!k.pressed) return;
        const int n = static_cast<int>(entries_.size());
        const int types = static_cast<int>(gallery::GalleryScene::levelTypes().size());
        const int sizes = static_cast<int>(gallery::GalleryScene::stageSizes().size());
        if (k.key == "Right") {
            entry_ = (entry_ + 1) % n;
        } else if (k.key == "Left") {
            // Adding n - 1 steps back without going negative: with 5 entries, from 0 it gives (0 +
            // 4) % 5 = 4, the last one.
            entry_ = (entry_ + n - 1) % n;
        } else if (k.key == "Down") {
            type_ = (type_ + 1) % types;
        } else if (k.key == "Up") {
            type_ = (type_ + types - 1) % types;
        } else if (k.key == "PageDown") {
            size_ = (size_ + 1) % sizes;
        } else if (k.key == "PageUp") {
            size_ = (size_ + sizes - 1) % sizes;
        } else {
            // Everything else is the panel's: Tab, Enter, Space.
            if (auto* menu = dynamic_cast<quiblo::Menu*>(scene_.panel())) menu->handleKey(k);
            // Returns without showCurrent(), which would build the panel anew and lose the focus
            // the key has just moved.
            return;
        }
        showCurrent();
    }

private:
    // Rebuilds the picture from the three indexes. The size is set first because the panel is
    // built from its layout values.
    void showCurrent() {
        const gallery::GalleryScene::Size size = gallery::GalleryScene::stageSizes()[static_cast<size_t>(size_)];
        scene_.setStageSize(size);
        const int type = gallery::GalleryScene::levelTypes()[static_cast<size_t>(type_)];
        const gallery::GalleryEntry& entry = entries_[static_cast<size_t>(entry_)];
        scene_.show(entry, type, [](const std::string& what) { std::printf("pressed %s\n", what.c_str()); });
        std::printf("%s  %s  %s\n", entry.name.c_str(), quiblo::Common::getLevelTypeColor(type).c_str(),
                    sizeName(size).c_str());
        // Output to a pipe or file is buffered, so it is flushed to keep the log in step with the
        // window.
        std::fflush(stdout);
    }

    engine::App& app_;
    std::vector<gallery::GalleryEntry> entries_;
    gallery::GalleryScene scene_;
    int entry_ = 0, type_ = 0, size_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> rest;
    const engine::DesktopOptions desktop = engine::DesktopOptions::fromArguments(argc, argv, &rest);
    std::string out;
    std::vector<std::string> only;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        // An option counts only when a value follows, so a final "--out" ends as a bad argument. A
        // repeated --out keeps the last folder, while each --only adds a name to the list.
        if ((a == "--out" || a == "--only") && i + 1 < rest.size()) {
            (a == "--out" ? out : only.emplace_back()) = rest[++i];
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (i == 0 && a == argv[0]) {
            // The remaining arguments may still begin with the program's name, which is no option.
            continue;
        } else {
            std::fprintf(stderr, "bad argument: %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    const bool headless = !out.empty();
    // Outlives the app, the assets and the pictures; quitting is its destructor.
    quiblo::GameRuntime runtime;
    // Declared after the runtime, so it ends before the runtime does.
    quiblo::GameRuntime::Scope current(runtime);
    if (!headless) engine::Services::installDesktop(desktop);

    // Stays null in a headless run. It is declared before the assets and therefore destroyed after
    // them.
    std::unique_ptr<engine::App> app;
    if (!headless) {
        engine::AppOptions options;
        options.title = "Quiblo screen gallery";
        options.width = 960;
        options.height = 640;
        options.quitOnEscape = true;
        options.rememberWindow = false;
        options.juggler = &quiblo::GameJuggler::get();
        app = std::make_unique<engine::App>(options);
        if (!app->ok()) {
            std::fprintf(stderr, "quiblo_gallery: could not open a window\n");
            return 1;
        }
    }

    // Relative folders are found beside the executable.
    engine::AssetManager assets(1.0f);
    assets.enqueueFolder("mobile-assets/1x");
    assets.enqueueFolder("mobile-assets/fonts-atlas");
    assets.loadQueue();
    quiblo::Assets::loadManager(&assets);
    quiblo::Assets::loadBitmapFonts();
    quiblo::Constants::setDeviceScaling(quiblo::DeviceLayout::Phone);
    // The prepare steps of the screens dereference this data, so it must exist before the first
    // picture is shown.
    quiblo::Common::Data = std::make_unique<quiblo::GameData>();
    quiblo::Common::Data->Bank = 1250;

    std::vector<gallery::GalleryEntry> entries;
    for (gallery::GalleryEntry& e : gallery::GalleryCatalogue::all()) {
        bool wanted = only.empty();
        // One matching name is enough, and it may match anywhere: "--only start" takes
        // "start-timed" but also "restart-confirm".
        for (const std::string& o : only) wanted = wanted || e.name.find(o) != std::string::npos;
        if (wanted) entries.push_back(std::move(e));
    }
    // Also protects the browser, whose paging divides by the number of entries.
    if (entries.empty()) {
        std::fprintf(stderr, "quiblo_gallery: no panel matches\n");
        return 2;
    }

    int rc = 0;
    if (headless) {
        rc = writeAll(entries, out);
    } else {
        std::fputs(kUsage, stdout);
        Browser browser(*app, std::move(entries));
        app->setKeyListener([&browser](const engine::KeyEvent& k) { browser.onKey(k); });
        rc = app->run();
        // The listener refers to the browser, which is destroyed at the end of this block, so it
        // is removed first.
        app->setKeyListener(nullptr);
    }
    // The manager is a local of this function, so Assets is detached from it before it is
    // destroyed.
    quiblo::Assets::loadManager(nullptr);
    return rc;
}
