// Frame costs of the animation clock and touch delivery: many tweens, deep display trees.
#include "engine/anim/Juggler.h"
#include "engine/display/Container.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/input/TouchEvent.h"
#include "engine/input/TouchProcessor.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// One frame of N running tweens (two properties each) and N / 10 delayed calls.
void BM_JugglerFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Runtime runtime;
    engine::Runtime::Scope current(runtime);
    engine::Juggler juggler;
    std::vector<std::unique_ptr<engine::Quad>> quads;
    for (int i = 0; i < n; ++i) {
        quads.push_back(std::make_unique<engine::Quad>(10, 10));
        juggler.tween(*quads.back(), 1.0, {.transition = i % 2 ? "easeInOut" : "easeOutBounce", .repeatCount = 0,
                                           .reverse = true})
            .moveTo(100, 100).release();
        if (i % 10 == 0) juggler.repeatCall(0.5, [] {}).release();
    }
    for (auto _ : state) juggler.advanceTime(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_JugglerFrame)->Arg(100)->Arg(2000);

// A touch moving over the top of a tree `depth` containers deep with a
// listener on every level, on a stage of 500 siblings.
void BM_TouchMoveBubbling(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    engine::Stage stage(960, 640);
    for (int i = 0; i < 500; ++i) stage.addOwnedChild(std::make_unique<engine::Quad>(8, 8)).setPosition(i, 600);
    engine::Container* parent = &stage;
    int heard = 0;
    for (int d = 0; d < depth; ++d) {
        auto& c = parent->addOwnedChild(std::make_unique<engine::Container>());
        c.addTouchListener([&heard](engine::TouchEvent&) { ++heard; });
        parent = &c;
    }
    parent->addOwnedChild(std::make_unique<engine::Quad>(400, 400)).setPosition(100, 100);
    engine::TouchProcessor touches(&stage);
    touches.touchBegin(0, 200, 200);
    touches.advanceTime(0.016);
    float x = 200;
    for (auto _ : state) {
        x = x > 400 ? 200 : x + 1;
        touches.touchMove(0, x, 200);
        touches.advanceTime(0.016);
    }
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_TouchMoveBubbling)->Arg(3)->Arg(20);

}  // namespace
