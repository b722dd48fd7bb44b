// Panels: the time to build each dialog and menu, and one frame of each into the counting backend.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/display/Stage.h"
#include "engine/render/CountingBackend.h"
#include "game/AddPIPs.h"
#include "game/Alert.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/Credits.h"
#include "game/GameRuntime.h"
#include "game/Menu.h"
#include "game/Notification.h"
#include "game/Rating.h"
#include "game/Winner.h"
#include "game/data/GameData.h"

namespace {

using quiblo::AlertArgs;
using quiblo::ButtonHandler;
using quiblo::ButtonSlot;
using quiblo::ButtonSpec;
using quiblo::Menu;
using quiblo::MenuArgs;

// The game's runtime with the generated 1x atlas and fonts, the phone layout and player data.
struct Env {
    // Declaration order matters here: the scope takes the runtime by reference, so the runtime is
    // built before it and destroyed after it. The asset manager comes last and so goes first,
    // while the scope is still in place.
    quiblo::GameRuntime runtime;
    quiblo::GameRuntime::Scope scope{runtime};
    engine::AssetManager assets{1.0f};

    Env() {
        const std::filesystem::path dir = std::filesystem::path(QUIBLO_RUNTIME_DIR) / "mobile-assets";
        // Checked before anything is queued. A missing folder ends the whole process with status
        // 1, so no benchmark goes on without its textures.
        if (!std::filesystem::exists(dir / "1x")) {
            std::fprintf(stderr, "no generated assets under %s\n", dir.string().c_str());
            std::exit(1);
        }
        // The base is the runtime directory itself, not `dir`, because the folder names queued
        // below already start with "mobile-assets".
        assets.setBaseDirectory(QUIBLO_RUNTIME_DIR);
        assets.enqueueFolder("mobile-assets/1x");
        assets.enqueueFolder("mobile-assets/fonts-atlas");
        assets.loadQueue();
        // Hands over the address of a member, so this object must stay alive and in place while
        // panels are built and drawn; the function static in env() sees to that.
        quiblo::Assets::loadManager(&assets);
        quiblo::Constants::setDeviceScaling(quiblo::DeviceLayout::Phone);
        quiblo::Common::Data = std::make_unique<quiblo::GameData>();
        // The same amount as the "PIP BANK: 1250" footers written out in the alerts below.
        quiblo::Common::Data->Bank = 1250;
        quiblo::Common::LevelType = 0;
    }
};

// Built by the first benchmark that runs, not at registration, and shared by the rest. Both
// benchmark functions call it ahead of their timed loop, so loading the assets is not counted.
Env& env() {
    static Env e;
    return e;
}

using Factory = std::function<std::unique_ptr<engine::DisplayObject>()>;

ButtonHandler nothing() {
    return [] {};
}

// Holds recipes, not panels: each call of a factory builds a fresh one. The list is a function
// static, so it is ready whenever the registration below asks for it, and the references handed
// out stay valid to the end of the program.
const std::vector<std::pair<std::string, Factory>>& panels() {
    static const std::vector<std::pair<std::string, Factory>> list = [] {
        const auto none = [](const std::string&) {};
        const std::vector<ButtonSlot> back{ButtonSpec{"BACK", 150}};
        // One handler for the one slot in `back`. The menus below keep the same pairing, with as
        // many entries in `btncallbacks` as in `ba`.
        const std::vector<ButtonHandler> onBack{nothing()};
        std::vector<std::pair<std::string, Factory>> out;
        out.emplace_back("paused", [] {
            return Menu::make<Menu>(MenuArgs{.h = "GAME PAUSED", .b = ButtonSpec{"RESUME", 220}, .f = [] {},
                                             .content = "Y'all come right back now, kay?"});
        });
        out.emplace_back("gameover", [] {
            return Menu::make<Menu>(MenuArgs{
                .h = "GAME OVER",
                .ba = std::vector<ButtonSlot>{ButtonSpec{"RESTART", 220}, ButtonSpec{"QUIT", 150}},
                .btncallbacks = std::vector<ButtonHandler>{nothing(), nothing()},
                .content = "Aww shucks. I'm sure you'll do \n better next time!"});
        });
        out.emplace_back("continue", [] {
            return Menu::make<Menu>(MenuArgs{
                .h = "OOH, SO CLOSE!",
                .ba = std::vector<ButtonSlot>{ButtonSpec{"WATCH", 180}, ButtonSpec{"CONTINUE", 260},
                                              ButtonSpec{"SKIP", 120}},
                .btncallbacks = std::vector<ButtonHandler>{nothing(), nothing(), nothing()},
                .content = "Want to keep going?\nWatch a video to retry this layer, or continue to reload your boosts "
                           "and pick up where you left off.",
                .useAltSpaceBtns = true});
        });
        out.emplace_back("quit-confirm", [] {
            return Menu::make<quiblo::Alert>(AlertArgs{.hdr = "Are you sure?",
                                                       .msg = "But, you were doing so well!\nQuit?",
                                                       .ok = nothing(),
                                                       .back = nothing()});
        });
        out.emplace_back("boost-warning", [] {
            return Menu::make<quiblo::Alert>(AlertArgs{
                .hdr = "Woah There, Fella!",
                .msg = "Looks like you're a little low on boosts. Did you know you can redeem your Earned PIPs for "
                       "more Boosts?",
                .ok = nothing(),
                .hideBack = true,
                .skip = nothing(),
                .ftr = "PIP BANK: 1250",
                .okBtn = ButtonSpec{"ADD BOOSTS", 260},
                .paddingBtmMult = 1});
        });
        out.emplace_back("redeem-code", [] {
            return Menu::make<quiblo::Alert>(AlertArgs{.hdr = "REDEEM PIP CODE",
                                                       .ok = nothing(),
                                                       .back = nothing(),
                                                       .ftr = "PIP BANK: 1250\n\nFollow @quiblogame for more codes",
                                                       .okBtn = ButtonSpec{"REDEEM", 200},
                                                       .paddingBtmMult = 1,
                                                       .showInput = true});
        });
        // `none` and `onBack` are captured by copy, here and in the factories below, because they
        // are locals of the initializer, which has returned by the time a factory is called.
        out.emplace_back("rating", [none, onBack] {
            return Menu::make<quiblo::Rating>(none, std::vector<ButtonSlot>{ButtonSpec{"NO THANKS", 240}}, onBack);
        });
        out.emplace_back("winner", [none, onBack] {
            return Menu::make<quiblo::Winner>(none, std::vector<ButtonSlot>{ButtonSpec{"OK", 120}}, onBack);
        });
        out.emplace_back("credits", [none, back, onBack] { return Menu::make<quiblo::Credits>(none, back, onBack); });
        out.emplace_back("addpips",
                         [none, back, onBack] { return Menu::make<quiblo::AddPIPs>(none, back, onBack, true); });
        // Made with make_unique and filled in by hand, where the other factories go through
        // Menu::make. The text, height and visibility are set here so that the benchmarks can
        // treat it like any other display object.
        out.emplace_back("notification", [] {
            auto banner = std::make_unique<quiblo::Notification>();
            banner->update(quiblo::Notification::ACHIEVEMENT_TITLE, "Unlock World: Blue");
            banner->setY(400);
            banner->setVisible(true);
            return banner;
        });
        return out;
    }();
    return list;
}

// Each iteration also destroys the panel at the end of the loop body, so the time is for building
// and tearing down together.
void BM_BuildPanel(benchmark::State& state, const Factory& make) {
    env();
    for (auto _ : state) {
        auto panel = make();
        // Makes the pointer count as used, so the compiler cannot drop the work that produced it.
        benchmark::DoNotOptimize(panel.get());
    }
}

// One frame of the panel alone on the stage, after a first frame has laid its texts out.
void BM_PanelFrame(benchmark::State& state, const Factory& make) {
    env();
    engine::Stage stage(960, 640);
    engine::CountingBackend backend(960, 640);
    // The unique_ptr keeps ownership, as the stage is only given a reference; the panel must
    // therefore live through every render below.
    auto panel = make();
    // Menus are moved to the middle of the 960 by 640 stage. Other display objects keep the
    // position their factory gave them.
    if (dynamic_cast<Menu*>(panel.get())) panel->setPosition(480, 320);
    stage.addChild(*panel);
    backend.render(stage);
    for (auto _ : state) backend.render(stage);
    // Both counters describe the last frame only, which can stand for the others because nothing
    // in the scene is changed between renders.
    state.counters["draw_calls"] = backend.lastFrameStats().drawCalls;
    state.counters["quads"] = backend.lastFrameStats().quads;
}

// The flag exists to run this lambda during static initialization, before main starts the
// benchmarks. Each entry is registered twice: "paused" becomes BM_BuildPanel/paused and
// BM_PanelFrame/paused.
const bool registered = [] {
    for (const auto& [name, make] : panels()) {
        benchmark::RegisterBenchmark(("BM_BuildPanel/" + name).c_str(), BM_BuildPanel, make)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_PanelFrame/" + name).c_str(), BM_PanelFrame, make)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
