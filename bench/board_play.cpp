// Board speed: a full redraw of the heaviest stack, one frame of it, a clearing tap, a collapse.
#include <benchmark/benchmark.h>

#include "GameAssets.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/display/Stage.h"
#include "engine/render/CountingBackend.h"
#include "engine/random/SeededRandom.h"
#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/GameRuntime.h"
#include "game/Gameboard.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/data/LevelTable.h"
#include "game/objects/TilePool.h"
#include "bench/HeavyBoardWorld.h"

namespace {

using namespace quiblo;

// Group 7 (all ten layers, sizes 5 to 8) is the heaviest stack the game
// builds. From the level table when it is there; otherwise the same sizes
// without holes, which is heavier still.
constexpr int kGroup = bench::kHeavyGroup;

struct World : bench::HeavyBoardWorld {
    std::vector<Level> synthetic;

    World() {
        if (!fromTable) {
            for (int size : {5, 5, 5, 6, 6, 7, 7, 8, 8, 8}) {
                LevelRecord r;
                r.group = kGroup;
                r.size = size;
                r.maxTiles = 9;
                r.minTiles = 1;
                r.blankRate = 0.02;
                r.refillRate = 0.05;
                Level l;
                l.GroupIndex = kGroup;
                l.LevelData = std::make_shared<const LevelRecord>(r);
                synthetic.push_back(l);
            }
        }
    }

    void stack(Gameboard& board) {
        board.reset();
        if (fromTable) {
            board.loadLevelGroup(kGroup);
        } else {
            for (const Level& l : synthetic) board.addLayer(l);
        }
        board.update(true);
    }
};

World& world() {
    static World w;
    return w;
}

int tileCount(const Gameboard& board) {
    int n = 0;
    for (const auto& l : board.layers()) n += l->tileCount();
    return n;
}

void BM_UpdateForceRedraw(benchmark::State& state) {
    Gameboard board;
    board.init();
    world().stack(board);
    for (auto _ : state) board.update(true);
    state.counters["tiles"] = tileCount(board);
    state.counters["fromTable"] = world().fromTable ? 1 : 0;
}
BENCHMARK(BM_UpdateForceRedraw)->Unit(benchmark::kMillisecond);

void BM_OneFrameCounting(benchmark::State& state) {
    engine::Stage stage(960, 640);
    Gameboard board;
    board.init();
    world().stack(board);
    stage.addChild(board);
    board.resetPosition();
    board.setScale(static_cast<float>(Constants::GAMEBOARDBASESCALE));
    engine::CountingBackend backend(960, 640);
    backend.render(stage);  // the first frame flattens the bottom container
    for (auto _ : state) backend.render(stage);
    state.counters["drawCalls"] = backend.lastFrameStats().drawCalls;
    state.counters["quads"] = backend.lastFrameStats().quads;
    stage.removeChild(board);
}
BENCHMARK(BM_OneFrameCounting)->Unit(benchmark::kMillisecond);

// A 2 at the centre of the top layer with a 1 beside it, the 2 selected: the next tap clears them.
TileObject* prepareGroup(Gameboard& board) {
    TileObject* centre = board.getTileAt(0, 0, 0);
    TileObject* side = board.getTileAt(1, 0, 0);
    centre->setValue(2);
    side->setValue(1);
    board.addSelection(*centre);
    return side;
}

void BM_TapClearsGroup(benchmark::State& state) {
    Gameboard board;
    board.init();
    world().stack(board);
    for (auto _ : state) {
        state.PauseTiming();
        board.resetCurrentLayer();
        board.update(true);
        TileObject* side = prepareGroup(board);
        state.ResumeTiming();
        board.addSelection(*side);
    }
}
BENCHMARK(BM_TapClearsGroup)->Unit(benchmark::kMillisecond);

// A full size-8 layer of random values.
Level size8Level() {
    LevelRecord r;
    r.size = 8;
    r.maxTiles = 9;
    Level l;
    l.LevelData = std::make_shared<const LevelRecord>(r);
    return l;
}

void BM_CollapseFullSize8(benchmark::State& state) {
    Gameboard board;
    board.init();
    board.addLayer(size8Level());
    board.update(true);
    for (auto _ : state) board.collapse();
    state.counters["tiles"] = tileCount(board);
}
BENCHMARK(BM_CollapseFullSize8)->Unit(benchmark::kMillisecond);

// A size-8 layer with every other tile gone, on top of the heavy stack: tiles move.
void BM_CollapseSparseSize8OnStack(benchmark::State& state) {
    Gameboard board;
    board.init();
    const Level l = size8Level();
    for (auto _ : state) {
        state.PauseTiming();
        board.reset();
        board.addLayer(l);
        if (world().fromTable) {
            for (const Level* g : Common::Data->getTimedGroup(kGroup)) board.addLayer(*g);
        } else {
            for (const Level& g : world().synthetic) board.addLayer(g);
        }
        board.update(true);
        int i = 0;
        for (const auto& t : board.getTopLayer()->tiles()) t->setRemove((i++ % 2) == 1);
        for (const auto& t : board.getTopLayer()->tiles()) {
            if (t->remove()) board.removeTile(*t);
        }
        board.getTopLayer()->disposeRemoved();
        state.ResumeTiming();
        board.collapse();
    }
}
BENCHMARK(BM_CollapseSparseSize8OnStack)->Unit(benchmark::kMillisecond);

}  // namespace
