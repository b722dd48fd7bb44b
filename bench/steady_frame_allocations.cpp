// Heap allocations and costs of a steady frame on the animation clock: tweens, calls, frame callbacks, a panel open.
#include "engine/anim/Juggler.h"
#include "engine/anim/Transitions.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/OwnerScope.h"
#include "engine/display/Container.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/PanelStack.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Every allocation of the program is counted here, so a benchmark can read
// how many happened inside its timed loop.
namespace {
std::atomic<uint64_t> gAllocations{0};

void* countedAlloc(std::size_t size, std::size_t align = 0) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                                : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t align) { return countedAlloc(size, static_cast<std::size_t>(align)); }
void* operator new[](std::size_t size, std::align_val_t align) {
    return countedAlloc(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The program's own engine runtime (null services), current from start to end.
struct ProgramRuntime {
    engine::Runtime runtime;
    engine::Runtime::Scope current{runtime};
};
ProgramRuntime& programRuntime() {
    static ProgramRuntime r;
    return r;
}
const bool kRuntimeReady = (programRuntime(), true);

// Counts the allocations of the timed loop and reports them per frame.
class AllocationMeter {
public:
    explicit AllocationMeter(benchmark::State& state) : state_(state), start_(gAllocations.load()) {}
    ~AllocationMeter() {
        const auto count = static_cast<double>(gAllocations.load() - start_);
        state_.counters["allocs_per_frame"] = state_.iterations() ? count / static_cast<double>(state_.iterations()) : 0;
    }

private:
    benchmark::State& state_;
    uint64_t start_;
};

// What a busy play frame keeps running: `n` tiles and HUD parts tweening for
// ever (two properties, five curves, one of them registered by the game),
// a tenth as many repeating calls that fire every few frames, a tenth waiting
// delayed calls, setter-driven tweens, and frame callbacks whose captures are
// too big for a function's inline buffer.
struct Animations {
    Animations(engine::Juggler& juggler, engine::Container& parent, int n) : scope(juggler) {
        engine::Transitions::registerTransition("benchPulse", [](float t) { return t * t; });
        static constexpr std::array<const char*, 5> kCurves = {"linear", "easeInOut", "easeOutBounce", "easeOutBack",
                                                               "benchPulse"};
        for (int i = 0; i < n; ++i) {
            auto& q = parent.addOwnedChild(std::make_unique<engine::Quad>(10, 10));
            scope.tween(q, 0.5 + i % 7 * 0.1, {.transition = kCurves[i % kCurves.size()], .repeatCount = 0, .reverse = true})
                .moveTo(100.0f + i, 50.0f)
                .fadeTo(0.5f)
                .release();
            if (i % 10 == 0) {
                scope.repeatCall(0.05 + i % 3 * 0.01, [this] { ++fired; }).release();
                scope.delayCall(1e6, [this] { ++fired; }).release();
                scope.tween(1.0, {.repeatCount = 0, .onUpdate = [this] { ++updates; }})
                    .animate([this] { return level; }, [this](float v) { level = v; }, 1.0f)
                    .release();
            }
            if (i % 50 == 0) {
                // Four pointers: past std::function's inline buffer, so a copy would allocate.
                scope.addFrameCallback([a = &fired, b = &updates, c = &level, d = &parent](double) {
                    ++*b;
                    benchmark::DoNotOptimize(a);
                    benchmark::DoNotOptimize(c);
                    benchmark::DoNotOptimize(d);
                }).release();
            }
        }
    }
    engine::OwnerScope scope;
    int fired = 0;
    int updates = 0;
    float level = 0;
};

void BM_SteadyJugglerFrame(benchmark::State& state) {
    engine::Juggler juggler;
    engine::Container parent;
    Animations animations(juggler, parent, static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) juggler.advanceTime(kFrame);  // past every first start
    {
        AllocationMeter meter(state);
        for (auto _ : state) juggler.advanceTime(kFrame);
    }
    benchmark::DoNotOptimize(animations.fired);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SteadyJugglerFrame)->Arg(100)->Arg(2000);

// A panel that pulses one of its buttons and blinks a label while it is open.
std::unique_ptr<engine::Container> pulsingPanel(engine::Juggler& juggler) {
    struct Panel : engine::Container {
        explicit Panel(engine::Juggler& j) : scope(j) {
            auto& body = addOwnedChild(std::make_unique<engine::Quad>(400, 300, engine::Color::rgb(0x203040)));
            auto& button = addOwnedChild(std::make_unique<engine::Quad>(120, 40, engine::Color::rgb(0x40A040)));
            button.setPosition(140, 240);
            scope.tween(button, 0.4, {.transition = "easeInOut", .repeatCount = 0, .reverse = true}).scaleTo(1.1f).release();
            scope.repeatCall(0.5, [&body] { body.setVisible(true); }).release();
        }
        engine::OwnerScope scope;
    };
    return std::make_unique<Panel>(juggler);
}

// The whole frame loop (events, touches, clock, HTTP, deferred deletions)
// over a play scene with a menu open; with range(1) = 1 the headless
// renderer draws it too.
void BM_SteadyFrameWithAPanelOpen(benchmark::State& state) {
    engine::Stage stage(960, 640);
    std::unique_ptr<engine::HeadlessRenderer> renderer;
    if (state.range(1)) renderer = std::make_unique<engine::HeadlessRenderer>(960, 640);
    engine::FrameLoop loop(stage, renderer.get());
    engine::Container board;
    stage.addChild(board);
    Animations animations(loop.juggler(), board, static_cast<int>(state.range(0)));
    engine::PanelStack panels(loop.deletions(), {0, 0, 960, 640});
    stage.addChild(panels.menuRoot());
    stage.addChild(panels.alertRoot());
    panels.showMenu("paused", pulsingPanel(loop.juggler())).setPosition(280, 170);
    loop.runFrames(10, kFrame);
    {
        AllocationMeter meter(state);
        for (auto _ : state) loop.runFrame(kFrame);
    }
    benchmark::DoNotOptimize(animations.fired);
}
BENCHMARK(BM_SteadyFrameWithAPanelOpen)->Args({200, 0})->Args({200, 1});

// Making a tween (its curve looked up by name once, its two channels set up)
// and dropping it again: 100 a round, then the frame that clears them away.
void BM_TweenCreation(benchmark::State& state) {
    engine::Juggler juggler;
    engine::Quad tile(10, 10);
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            auto t = juggler.tween(tile, 0.5, {.transition = "easeOutBounce"}).moveTo(10, 20);
            benchmark::DoNotOptimize(t.get());
        }
        juggler.advanceTime(kFrame);
    }
    const auto tweens = static_cast<double>(std::max<int64_t>(state.iterations(), 1) * 100);
    state.counters["allocs_per_tween"] = static_cast<double>(gAllocations.load() - before) / tweens;
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TweenCreation);

// Stopping the tweens of one layer's 100 tiles while `range(0)` other tweens
// run: the index makes it cost what those tiles have.
void BM_RemoveTweensOfALayer(benchmark::State& state) {
    engine::Juggler juggler;
    engine::Container others;
    for (int i = 0; i < state.range(0); ++i) {
        auto& q = others.addOwnedChild(std::make_unique<engine::Quad>(1, 1));
        juggler.tween(q, 1.0, {.repeatCount = 0}).moveTo(5, 5).release();
    }
    std::vector<std::unique_ptr<engine::Quad>> layer;
    for (int i = 0; i < 100; ++i) {
        layer.push_back(std::make_unique<engine::Quad>(1, 1));
        juggler.tween(*layer.back(), 0.5).moveTo(10, 10).release();
    }
    for (auto _ : state) {
        for (const auto& tile : layer) juggler.removeTweens(*tile);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RemoveTweensOfALayer)->Arg(100)->Arg(10000);

}  // namespace
