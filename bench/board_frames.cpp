// Frames of play drawn by the software renderer at 1280 x 720: a steady frame and the frames after each kind of board update.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/display/Stage.h"
#include "engine/random/SeededRandom.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/Gameboard.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/data/LevelTable.h"
#include "game/objects/TilePool.h"
#include "bench/HeavyBoardWorld.h"

namespace {

using namespace quiblo;
using Clock = std::chrono::steady_clock;

// Group 7 stacked whole (ten layers, sizes 5 to 8, about 1,300 tiles) is the
// heaviest board the game builds. The stage is the phone's 16:9 one, drawn
// into a 1280 x 720 picture by SDL's software renderer, the board fitted to
// the stage as play fits it.
constexpr int kGroup = bench::kHeavyGroup;
constexpr int kPixelsW = 1280;
constexpr int kPixelsH = 720;
constexpr float kStageW = 1136;
constexpr float kStageH = 640;
// Frames drawn after an update: enough to see any work spread over frames.
constexpr int kFramesAfter = 8;

struct World : bench::HeavyBoardWorld {
    std::unique_ptr<engine::Stage> stage;
    std::unique_ptr<engine::HeadlessRenderer> renderer;
    std::unique_ptr<Gameboard> board;
    bool ready = false;

    World() {
        Constants::centerGameArea(kStageW, kStageH);
        ready = fromTable;
        stage = std::make_unique<engine::Stage>(kStageW, kStageH);
        renderer = std::make_unique<engine::HeadlessRenderer>(kPixelsW, kPixelsH);
        board = std::make_unique<Gameboard>();
        board->init();
        stage->addChild(*board);
    }

    // A fresh stack of the whole group, fitted (or zoomed to `zoom` when it is
    // above 0) and drawn once, its picture cached.
    void stack() {
        board->reset();
        Common::Data->CurrentGroupIndex = kGroup;
        board->loadLevelGroup(kGroup, fromLevel);
        board->update(true);
        fit();
        if (zoom > 0) board->setScale(static_cast<float>(zoom));
        // The set-up's own pictures, all of them, before anything is timed.
        board->finishDrawing();
        frame();
    }
    double zoom = 0;
    int fromLevel = 0;

    // The zoom rule of play: the top layers fill 75 % to 100 % of the stage.
    void fit() {
        const double b = Constants::GAMEBOARDBASESCALE;
        board->setScale(static_cast<float>(b));
        if (const auto bounds = board->getTopLayersBounds(); bounds && bounds->width > 0 && bounds->height > 0) {
            auto zoom = [b](double r) { return r > 1 ? b / r : r < 0.75 ? b / r * 0.75 : b; };
            const double s = std::clamp(std::min(zoom(bounds->width * b / kStageW), zoom(bounds->height * b / kStageH)),
                                        double{Constants::GAMEBOARD_SCALEMIN}, double{Constants::GAMEBOARD_SCALEMAX});
            board->setScale(static_cast<float>(s));
        }
        board->resetPosition();
    }

    // One frame as the loop runs it: the clock (fly-ins), then the picture.
    void frame() {
        GameJuggler::get().advanceTime(1.0 / 60);
        renderer->render(*stage);
    }

    // Leaves one 1-PIP tile on the top layer: tapping it drops the layer.
    TileObject& lastTileOfTheTopLayer() {
        LayerObject& top = *board->getTopLayer();
        TileObject* keep = nullptr;
        for (const auto& t : top.tiles()) {
            if (keep == nullptr && !t->isBrick()) {
                keep = t.get();
                continue;
            }
            t->setRemove(true);
            board->removeTile(*t);
        }
        top.disposeRemoved();
        TileObject& last = *keep;
        last.setValue(1);
        board->update();
        frame();
        return last;
    }

    // A 2 at the centre of the top layer with a 1 beside it, the 2 selected.
    TileObject& pendingPair() {
        TileObject* centre = nullptr;
        TileObject* side = nullptr;
        for (const auto& t : board->getTopLayer()->tiles()) {
            TileObject* n = board->getTileAt(t->ord().x + 1, t->ord().y, 0);
            if (!t->isBrick() && n != nullptr && !n->isBrick()) {
                centre = t.get();
                side = n;
                break;
            }
        }
        centre->setValue(2);
        side->setValue(1);
        board->addSelection(*centre);
        frame();
        return *side;
    }
};

World& world() {
    static World w;
    return w;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Times `update` and the frames after it; the iteration's time is the worst
// single frame (the update counts into the first), which is what a player sees.
void runUpdate(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& update) {
    World& w = world();
    if (!w.ready) {
        state.SkipWithError("no level table with group 7 beside the benchmark");
        return;
    }
    // Arg: 0 fits the board as play does; else the board scale x 100 (pinch zoom reaches 3).
    w.zoom = static_cast<double>(state.range(0)) / 100;
    w.fromLevel = state.range(1);
    w.stack();
    double worst = 0;
    double total = 0;
    double updates = 0;
    int iterations = 0;
    for (auto _ : state) {
        if (prepare) prepare();
        double frameWorst = 0;
        for (int f = 0; f < kFramesAfter; ++f) {
            const auto start = Clock::now();
            if (f == 0) {
                update();
                updates += ms(Clock::now() - start);
            }
            w.frame();
            frameWorst = std::max(frameWorst, ms(Clock::now() - start));
        }
        state.SetIterationTime(frameWorst / 1000);
        worst = std::max(worst, frameWorst);
        total += frameWorst;
        ++iterations;
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = iterations > 0 ? total / iterations : 0;
    // The board's own share of the first frame (the rest is drawing).
    state.counters["update_ms"] = iterations > 0 ? updates / iterations : 0;
    int tiles = 0;
    for (const auto& l : w.board->layers()) tiles += l->tileCount();
    state.counters["tiles"] = tiles;
}

void BM_SteadyFrame(benchmark::State& state) {
    runUpdate(state, nullptr, [] {});
}

void BM_FrameAfterUpdate(benchmark::State& state) {
    runUpdate(state, nullptr, [] { world().board->update(); });
}

void BM_FrameAfterForcedRedraw(benchmark::State& state) {
    runUpdate(state, nullptr, [] { world().board->update(true); });
}

void BM_FrameAfterCollapse(benchmark::State& state) {
    runUpdate(state, nullptr, [] { world().board->collapse(); });
}

void BM_FrameAfterAddTiles(benchmark::State& state) {
    runUpdate(state, [] { world().stack(); }, [] { world().board->addMoreTiles(); });
}

void BM_FrameAfterRetry(benchmark::State& state) {
    runUpdate(state, nullptr, [] {
        world().board->resetCurrentLayer();
        world().board->update(true);
    });
}

void BM_FrameAfterClearingAGroup(benchmark::State& state) {
    TileObject* side = nullptr;
    runUpdate(
        state,
        [&side] {
            world().stack();
            side = &world().pendingPair();
        },
        [&side] { world().board->addSelection(*side); });
}

void BM_FrameAfterALayerDrops(benchmark::State& state) {
    TileObject* last = nullptr;
    runUpdate(
        state,
        [&last] {
            world().stack();
            last = &world().lastTileOfTheTopLayer();
        },
        [&last] { world().board->addSelection(*last); });
}

// Args: the zoom, and the first level of the group stacked (level 0: the
// layer under the top one has the same size; level 2: the next layer is
// larger, so every lower layer changes scale when the top one goes).
void zooms(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->ArgNames({"zoom", "from"});
    for (int zoom : {0, 150, 300}) b->Args({zoom, 0});
}

void zoomsAndSizes(benchmark::internal::Benchmark* b) {
    zooms(b);
    for (int zoom : {0, 150, 300}) b->Args({zoom, 2});
}

BENCHMARK(BM_SteadyFrame)->Apply(zooms)->Iterations(20);
BENCHMARK(BM_FrameAfterUpdate)->Apply(zooms)->Iterations(10);
BENCHMARK(BM_FrameAfterForcedRedraw)->Apply(zooms)->Iterations(10);
BENCHMARK(BM_FrameAfterCollapse)->Apply(zooms)->Iterations(10);
BENCHMARK(BM_FrameAfterAddTiles)->Apply(zooms)->Iterations(5);
BENCHMARK(BM_FrameAfterRetry)->Apply(zooms)->Iterations(10);
BENCHMARK(BM_FrameAfterClearingAGroup)->Apply(zooms)->Iterations(5);
BENCHMARK(BM_FrameAfterALayerDrops)->Apply(zoomsAndSizes)->Iterations(5);

}  // namespace
