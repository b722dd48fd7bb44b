// A frame of play through the real Game on the heaviest board, drawn into the counting backend.
#include <benchmark/benchmark.h>

#include "GameAssets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/App.h"
#include "engine/display/Stage.h"
#include "engine/render/CountingBackend.h"
#include "engine/services/Services.h"
#include "game/Common.h"
#include "game/Game.h"
#include "game/GameRuntime.h"
#include "game/Gameboard.h"
#include "game/Timer.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/data/LevelTable.h"
#include "game/manager/AnalyticsManager.h"

namespace {

using namespace quiblo;

// Group 7: ten layers of sizes 5 to 8, the heaviest stack the game builds.
constexpr int kGroup = 7;

// The game started as a player resuming at group 7, its countdown running.
struct Play {
    GameRuntime runtime;
    GameRuntime::Scope current{runtime};
    std::unique_ptr<engine::AssetManager> assets;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<Game> game;
    engine::CountingBackend counting{960, 640};

    Play() {
        assets = loadGameAssets({"mobile-assets/1x", "mobile-assets/fonts-atlas", "mobile-assets/mp3-tracks"});
        const auto table = std::filesystem::path(QUIBLO_RUNTIME_DIR) / "mobile-assets" / LevelTable::FILE_NAME;
        if (!Common::init(table.string())) {
            std::fprintf(stderr, "game_frame: the level table is missing at %s\n", table.string().c_str());
            std::exit(1);
        }
        GameData& d = *Common::Data;
        d.changeGameMode(Constants::GAMEMODE_TIMED);
        d.ShowTutorial = false;
        d.TutorialCompleted = true;
        d.setGroupIndex(kGroup);
        AnalyticsManager::init();

        engine::AppOptions options;
        options.headless = true;
        options.width = 960;
        options.height = 640;
        options.rememberWindow = false;
        options.juggler = &GameJuggler::get();
        app = std::make_unique<engine::App>(options);
        game = std::make_unique<Game>(*app);
        game->loadAssets(*assets);
        for (int i = 0; i < 5 && !game->isReady(); ++i) app->runFrames(1);
        game->hideMenu("start");
        game->startGame();
        // Frames from here on are drawn into the counting backend.
        app->loop().setRenderer(&counting);
        app->runFrames(5);
        if (!game->timer().running() || game->gameboard().layers().size() != 10) {
            std::fprintf(stderr, "game_frame: group %d is not in play\n", kGroup);
            std::exit(1);
        }
    }
    ~Play() {
        app->loop().setRenderer(nullptr);
        game.reset();
        app.reset();
    }
};

// A whole frame: events, touches, the clock (the countdown's tick redraws its bar), render.
void BM_PlayFrame(benchmark::State& state) {
    Play play;
    const int64_t drawnBefore = play.app->loop().framesDrawn();
    int64_t frames = 0;
    for (auto _ : state) {
        // The countdown starts again before it runs out (20 s is 1200 frames), so play goes on.
        if (frames % 1000 == 999) play.game->timer().reset(true);
        // Drawn whatever changed: the cost of a frame that shows something new.
        play.app->loop().requestRedraw();
        play.app->runFrames(1);
        ++frames;
    }
    state.counters["draw_calls"] = play.counting.lastFrameStats().drawCalls;
    state.counters["quads"] = play.counting.lastFrameStats().quads;
    state.counters["drawn_share"] =
        static_cast<double>(play.app->loop().framesDrawn() - drawnBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

// The render step alone, of the same scene.
void BM_PlayRender(benchmark::State& state) {
    Play play;
    for (auto _ : state) play.counting.render(play.app->stage());
    state.counters["draw_calls"] = play.counting.lastFrameStats().drawCalls;
    state.counters["quads"] = play.counting.lastFrameStats().quads;
}
BENCHMARK(BM_PlayRender)->Unit(benchmark::kMicrosecond);

}  // namespace
