// Play with a panel open: steady-frame allocations, re-flattened frames, idle CPU and headless-against-GL pixels.
#include <benchmark/benchmark.h>

#include "GameAssets.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "engine/app/App.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/NineSliceImage.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/display/ThreeSliceImage.h"
#include "engine/random/SeededRandom.h"
#include "engine/render/CountingBackend.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/GameRuntime.h"
#include "game/Gameboard.h"
#include "game/data/GameData.h"
#include "game/data/LevelTable.h"
#include "game/objects/TilePool.h"

// Every allocation of the program passes here; a frame's count is the difference across it. The
// replacements pair malloc with free, which GCC's check mistakes for a new paired with free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
// Relaxed order is enough, since the count guards no other data. It is constant-initialized, so
// allocations made by static constructors find it ready, and it takes in every thread, not just
// the one running the benchmark.
std::atomic<long long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer a request for zero bytes with null, which would look like a failure here,
    // so one byte is asked for instead.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting; counting here as well would record
// each array twice.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // at alignment 64 become (100 + 63) / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// Memory from malloc and from aligned_alloc is released by free alike, so all the delete forms are
// the same. None lowers the counter: it tells how many allocations were made, not how many blocks
// are live.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace quiblo;
using engine::Color;

// Group 7: ten layers of sizes 5 to 8, the heaviest stack the game builds.
constexpr int kGroup = 7;

// The game state that all scenes share. The runtime is declared before the scope that refers to
// it, and the assets after both, so that they are released first.
struct World {
    GameRuntime runtime;
    GameRuntime::Scope current{runtime};
    std::unique_ptr<engine::AssetManager> assets;

    World() {
        assets = loadGameAssets({"mobile-assets/1x", "mobile-assets/fonts-atlas"});
        Assets::loadBitmapFonts();
        Common::LevelType = Common::LEVELTYPE_BLUE;
        TilePool::init(100, 25);
        const auto table = std::filesystem::path(QUIBLO_RUNTIME_DIR) / "mobile-assets" / LevelTable::FILE_NAME;
        // The order of the two tests matters: Common::Data is read only once init has succeeded.
        // The layer count is checked too, so that a different level table stops the program
        // instead of quietly measuring a lighter stack.
        if (!Common::init(table.string()) || Common::Data->getTimedGroup(kGroup).size() != 10) {
            std::fprintf(stderr, "steady_frame: the level table is missing at %s\n", table.string().c_str());
            std::exit(1);
        }
    }
};

// Built by the first Scene and kept until the program ends, so later benchmarks do not load the
// assets and the level table again.
World& world() {
    static World w;
    return w;
}

// A label as the panels make them: "FixedSysE", an inner shadow, scaled by MENUTEXTBASESCALE.
std::unique_ptr<engine::TextField> label(const std::string& text, float width, float size, Color color, float distance,
                                         uint32_t shadow) {
    // The box is one and a half times as high as the font size, so size 48 gets a height of 72.
    // `width` is in the label's own units: a caller that scales the label afterwards divides the
    // width by that scale first.
    auto f = std::make_unique<engine::TextField>(width, size * 1.5f, text, "FixedSysE", size, color);
    f->setShadow(engine::TextShadow::atAngle(distance, 45, Color::rgb(shadow), 0.75f, true));
    f->setWordWrap(false);
    return f;
}

// Play with the pause panel open: the board's heaviest stack (lower layers flattened), a HUD line,
// and a panel of a nine-slice background, a header, a content line and three three-slice buttons.
struct Scene {
    // The board and the panel belong to the Scene and are lent to the stage by reference. The two
    // HUD lines are handed over to the stage for good.
    Gameboard board;
    engine::Container panel;

    explicit Scene(engine::Stage& stage) {
        // Must come before the board is set up and the textures are fetched, as those steps use
        // what it loads.
        world();
        board.init();
        board.loadLevelGroup(kGroup);
        board.update(true);
        board.resetPosition();
        board.setScale(static_cast<float>(Constants::GAMEBOARDBASESCALE));
        stage.addChild(board);

        auto& score = stage.addOwnedChild(std::make_unique<engine::TextField>(300, 40, "SCORE 12345", "FixedSys36Reg", 36,
                                                                             Color::rgb(0xFFFFFF)));
        score.setPosition(20, 10);
        auto& moves = stage.addOwnedChild(label("MOVES 12", 300, 48, Color::rgb(0xFFFFFF), 2, 0x333333));
        moves.setPosition(640, 10);

        const MenuBgTextures bg = Assets::getMenuBgTextures();
        const float scale = static_cast<float>(Constants::MENUBASESCALE);
        const float textScale = static_cast<float>(Constants::MENUTEXTBASESCALE);
        const float gap = static_cast<float>(Constants::PLAYERHEIGHT) / 36.0f;
        // Two thirds of the share of a 960-wide stage that the constant gives; a share of 0.6
        // would make 960 * 0.6 * 2 / 3 = 384.
        const float width = 960.0f * static_cast<float>(Constants::MENUBGBASEWIDTH) * 2 / 3;
        // The width is divided by the scale that the next line applies, so the background ends up
        // `width` wide in the panel. The height is not divided, so it comes out as 300 * scale.
        // The texts below do the same with textScale.
        auto& back = panel.addOwnedChild(std::make_unique<engine::NineSliceImage>(bg.texture, bg.grid, width / scale, 300));
        back.setScale(scale);
        auto& header = panel.addOwnedChild(label("PAUSED", width / textScale, 48, Color::rgb(0x1F8DD6), 2, 0x333333));
        header.setScale(textScale);
        header.setY(gap * 2);
        auto& content = panel.addOwnedChild(std::make_unique<engine::TextField>(
            width / textScale, 60, "THE GAME WAITS FOR YOU", "FixedSys36Reg", 36, Color::rgb(0x777777)));
        content.setScale(textScale);
        content.setY(gap * 5);
        const char* buttons[] = {"RESUME", "RESTART", "QUIT"};
        for (int i = 0; i < 3; ++i) {
            auto& button = panel.addOwnedChild(std::make_unique<engine::Container>());
            auto tex = Assets::getTexture("btn-template-blue");
            // Fits the slice positions to the size of the loaded texture. One 334 wide gives 1;
            // one 167 wide gives 0.5, which puts the stretch region at 25 to 117.5 and the button
            // width at 200. Without a texture the factor stays 1, so no width is read through
            // null.
            const float k = tex ? tex->width() / 334.0f : 1.0f;
            auto& body = button.addOwnedChild(
                engine::ThreeSliceImage::fromStretchRegion(tex, engine::Direction::Horizontal, 50 * k, 235 * k, 400 * k));
            auto& text = button.addOwnedChild(label(buttons[i], body.width(), body.height() * 0.45f, Color::rgb(0xFFFFFF), 3, 0x666666));
            text.setY((body.height() - text.height()) / 2);
            // Brings the button to a height of 44 whatever the texture's size. It has to happen
            // before the next line, which reads the button's width and height to centre it.
            button.setScale(44 / body.height());
            // The centres lie at one, two and three quarters of the panel: 120, 240 and 360 for a
            // width of 480. Vertically they sit on the lower edge of the background, at 300 *
            // scale.
            button.setPosition(width / 4 * static_cast<float>(i + 1) - button.width() / 2, 300 * scale - button.height() / 2);
        }
        // Centres the panel across the 960-wide stage, its background starting at the panel's own
        // x of 0.
        panel.setPosition(480 - width / 2, 220);
        stage.addChild(panel);
    }
};

// Adds user and system time over all threads of the process. With 1 s and 500000 us of user time
// and 0 s and 250000 us of system time it returns 1.75.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// `before` has to be read after the warm-up frames, or their one-time allocations would be spread
// over the measured ones. The division is done in double, so one allocation in every second frame
// shows as 0.5. `frames` must not be zero.
void reportAllocations(benchmark::State& state, long long before, long long frames) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames));
}

// Nothing in the scene is touched between renders, so any allocation counted here is the price of
// drawing an unchanged tree again.
void BM_SteadyFrameCounting(benchmark::State& state) {
    engine::Stage stage(960, 640);
    Scene scene(stage);
    engine::CountingBackend backend(960, 640);
    for (int i = 0; i < 3; ++i) backend.render(stage);  // layouts, masks and drawings made once
    const long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        backend.render(stage);
        ++frames;
    }
    reportAllocations(state, before, frames);
    state.counters["draw_calls"] = backend.lastFrameStats().drawCalls;
    state.counters["quads"] = backend.lastFrameStats().quads;
    state.counters["drawings"] = backend.texturesRendered();
}
BENCHMARK(BM_SteadyFrameCounting)->Unit(benchmark::kMicrosecond);

// The lower layers drawn into their texture again every frame (what the board does when one changed).
void BM_ReflattenedFrameCounting(benchmark::State& state) {
    engine::Stage stage(960, 640);
    Scene scene(stage);
    engine::CountingBackend backend(960, 640);
    for (int i = 0; i < 3; ++i) backend.render(stage);
    const long long before = gAllocations.load();
    // The three frames above have already drawn into the texture, so their quads are taken off
    // before the per-frame figure is worked out.
    const int64_t quadsBefore = backend.drawingQuads();
    long long frames = 0;
    for (auto _ : state) {
        // Inside the timed loop on purpose: the time covers asking for the new picture as well as
        // the render that makes it.
        scene.board.redrawLayerPictures();
        backend.render(stage);
        ++frames;
    }
    reportAllocations(state, before, frames);
    state.counters["drawing_quads"] = static_cast<double>(backend.drawingQuads() - quadsBefore) / static_cast<double>(frames);
    state.counters["bottom_tiles"] = scene.board.lowerLayerTiles();
}
BENCHMARK(BM_ReflattenedFrameCounting)->Unit(benchmark::kMicrosecond);

// A window drawn by SDL's accelerated renderer, vsync off so frames are timed, not waited for.
struct Window {
    std::unique_ptr<engine::App> app;
    // Borrowed from the app, which owns it. It stays null when the app's renderer is of another
    // type, and users of Window must test for that and skip.
    engine::SdlRenderBackend* backend = nullptr;

    Window() {
        engine::AppOptions o;
        o.width = 960;
        o.height = 640;
        o.vsync = false;
        o.rememberWindow = false;
        app = std::make_unique<engine::App>(o);
        backend = dynamic_cast<engine::SdlRenderBackend*>(app->renderer());
    }
};

void gpuFrames(benchmark::State& state, bool reflatten, bool readBack = false) {
    Window window;
    // Set before the first render, so the warm-up frames already take the read-back path. The
    // pointer is tested here because the skip for a missing backend comes only afterwards.
    if (window.backend && readBack) window.backend->setKeepDrawingsOnGpu(false);
    if (!window.backend) {
        state.SkipWithError("no window renderer (run under a display, e.g. xvfb-run)");
        return;
    }
    // The library may call a benchmark several times to settle its iteration count, and three
    // benchmarks share this function. The flag keeps the line to one per process, so it describes
    // the first window opened.
    static bool said = false;
    if (!said) {
        said = true;
        std::fprintf(stderr, "renderer: %s; drawings kept on the GPU: %s\n", window.backend->driverDescription().c_str(),
                     window.backend->keepsDrawingsOnGpu() ? "yes" : "no");
    }
    engine::Stage& stage = window.app->stage();
    Scene scene(stage);
    for (int i = 0; i < 3; ++i) window.backend->render(stage);
    // The starting point for `read_backs`, which is reported as a total over all the timed frames
    // and not per frame like the allocations.
    const int readBacks = window.backend->readBacks();
    const long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        if (reflatten) scene.board.redrawLayerPictures();
        window.backend->render(stage);
        ++frames;
    }
    reportAllocations(state, before, frames);
    state.counters["draw_calls"] = window.backend->lastFrameStats().drawCalls;
    state.counters["read_backs"] = window.backend->readBacks() - readBacks;
    // The scene is destroyed before the window and its stage, as it was declared later. Its two
    // lent members are taken off the stage here, while both sides still exist.
    stage.removeChild(scene.board);
    stage.removeChild(scene.panel);
}

void BM_SteadyFrameGl(benchmark::State& state) { gpuFrames(state, false); }
// Run by wall time, because time spent waiting for the graphics driver does not show up as CPU
// time of this thread.
BENCHMARK(BM_SteadyFrameGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReflattenedFrameGl(benchmark::State& state) { gpuFrames(state, true); }
BENCHMARK(BM_ReflattenedFrameGl)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the drawing read back, un-premultiplied and uploaded again, as a software renderer must.
void BM_ReflattenedFrameGlReadBack(benchmark::State& state) { gpuFrames(state, true, true); }
BENCHMARK(BM_ReflattenedFrameGlReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two seconds of the app's own loop over the unchanged scene, vsync asked for as the game asks:
// the CPU time the process spends per second of wall time (all threads, the GL driver's included).
// `forceDrawing` draws every frame anyway, as frames were drawn before unchanged ones were skipped.
void idleWindow(benchmark::State& state, bool forceDrawing) {
    engine::AppOptions o;
    o.width = 960;
    o.height = 640;
    o.rememberWindow = false;
    engine::App app(o);
    // An app without a window is skipped as well, since the cost of keeping a window idle is what
    // is being measured.
    if (!app.ok() || app.headless()) {
        state.SkipWithError("no window renderer (run under a display, e.g. xvfb-run)");
        return;
    }
    Scene scene(app.stage());
    // Declared outside the loop because the callbacks fill these in while the app runs and the
    // counters read them after it has ended.
    double cpuPerSecond = 0;
    int64_t drawn = 0, frames = 0;
    for (auto _ : state) {
        // Measured from half a second in: the first frames draw the scene and warm the driver up.
        double cpuAt = 0;
        std::chrono::steady_clock::time_point wallAt;
        int64_t drawnAt = 0, framesAt = 0;
        // Takes the starting values of CPU time, wall time and both frame counts together. The
        // call at 2.5 seconds subtracts them, so all the figures cover the same stretch.
        auto mark = [&] {
            cpuAt = processCpuSeconds();
            wallAt = std::chrono::steady_clock::now();
            drawnAt = app.loop().framesDrawn();
            framesAt = app.loop().frameCount();
        };
        const auto start = app.juggler().delayCall(0.5, mark);
        const auto stop = app.juggler().delayCall(2.5, [&] {
            // Divides by the wall time that really passed, not by a nominal 2 seconds, since a
            // delayed call can come late. With 0.1 s of CPU time over 2.0 s the result is 0.05.
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallAt).count();
            cpuPerSecond = (processCpuSeconds() - cpuAt) / wall;
            drawn = app.loop().framesDrawn() - drawnAt;
            frames = app.loop().frameCount() - framesAt;
            app.requestQuit();
        });
        // Added in both variants, with the test inside, so the two runs differ only in the redraw
        // request and not in the cost of having a callback.
        const auto force = app.juggler().addFrameCallback([&](double) {
            if (forceDrawing) app.loop().requestRedraw();
        });
        // Returns after the 2.5-second call has asked to quit. The callbacks hold references to
        // locals of this iteration, which therefore have to outlive the run.
        app.run();
    }
    state.counters["cpu_seconds_per_second"] = cpuPerSecond;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames_drawn"] = static_cast<double>(drawn);
    app.stage().removeChild(scene.board);
    app.stage().removeChild(scene.panel);
}

void BM_IdleWindowGl(benchmark::State& state) { idleWindow(state, false); }
// One iteration already lasts about 2.5 seconds and ends by quitting the app. The result to read
// is the CPU counter; the time itself mostly shows the fixed length of the run.
BENCHMARK(BM_IdleWindowGl)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_IdleWindowGlDrawingEveryFrame(benchmark::State& state) { idleWindow(state, true); }
BENCHMARK(BM_IdleWindowGlDrawingEveryFrame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// How far the headless picture of the scene is from the GL one: not a timing, a comparison.
void BM_HeadlessAgainstGl(benchmark::State& state) {
    Window window;
    if (!window.backend) {
        state.SkipWithError("no window renderer (run under a display, e.g. xvfb-run)");
        return;
    }
    engine::Stage& stage = window.app->stage();
    Scene scene(stage);
    // The size is taken from the backend instead of assuming 960 by 640, because the loops below
    // compare the two pictures byte by byte and need them equally large.
    const int w = window.backend->outputWidth(), h = window.backend->outputHeight();
    engine::HeadlessRenderer headless(w, h);
    window.backend->setPresentOnEndFrame(false);  // read the frame from the back buffer
    engine::ImageData gl(w, h), soft;
    for (auto _ : state) {
        window.backend->render(stage);
        window.backend->readPixels(w, h, gl.rgba.data());
        headless.render(stage);
        soft = headless.readPixels();
    }
    long long differing = 0, large = 0;
    int worst = 0;
    // Walks the pixels in steps of four bytes and compares red, green and blue, leaving alpha out.
    // A pixel's difference is that of its worst channel: (10, 20, 30) against (12, 20, 70) gives
    // 40.
    for (size_t i = 0; i + 3 < gl.rgba.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(gl.rgba[i + k]) - int(soft.rgba[i + k])));
        worst = std::max(worst, d);
        // The two counts overlap: a pixel off by 40 is in both, one off by 5 only in the first,
        // and one off by 2 in neither.
        if (d > 2) ++differing;
        if (d > 32) ++large;
    }
    const double pixels = static_cast<double>(w) * h;
    state.counters["share_off_by_more_than_2"] = static_cast<double>(differing) / pixels;
    state.counters["share_off_by_more_than_32"] = static_cast<double>(large) / pixels;
    state.counters["largest_difference"] = worst;
    gl.savePng("/tmp/steady_frame_gl.png");
    soft.savePng("/tmp/steady_frame_headless.png");
    // Starts as opaque black, and only the colour channels are written, so alpha stays 255.
    // Differences are magnified eight times to be visible: 3 becomes 24, and from 32 upwards they
    // are capped at 255.
    engine::ImageData diff(w, h, {0, 0, 0, 255});
    for (size_t i = 0; i + 3 < gl.rgba.size(); i += 4)
        for (size_t k = 0; k < 3; ++k) diff.rgba[i + k] = static_cast<uint8_t>(std::min(255, 8 * std::abs(int(gl.rgba[i + k]) - int(soft.rgba[i + k]))));
    diff.savePng("/tmp/steady_frame_diff.png");
    stage.removeChild(scene.board);
    stage.removeChild(scene.panel);
}
// A single pass is enough, as the counters come from the last pair of pictures and not from the
// time.
BENCHMARK(BM_HeadlessAgainstGl)->Iterations(1);

}  // namespace
