// The store's costs: what a save costs the frame thread (hand-over to the write-behind worker, and the
// game's own save of the player's record), and one crash-safe flush of a record on the worker's side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/store/FileStore.h"
#include "engine/store/WriteBehindStore.h"
#include "game/Common.h"
#include "game/GameRuntime.h"
#include "game/data/GameData.h"

namespace {

nlohmann::json tenKilobyteRecord() {
    nlohmann::json levels = nlohmann::json::array();
    // Shaped like the player's saved level data: many small objects.
    while (levels.dump().size() < 10 * 1024) {
        levels.push_back({{"group", levels.size() / 8}, {"level", levels.size() % 8}, {"score", 1234}, {"stars", 3}});
    }
    return {{"player", {{"Bank", 4200}, {"PlayerRank", 7}}}, {"leveldata", levels}, {"firstRun", false}};
}

class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string base = (std::filesystem::temp_directory_path() / "quiblo-bench-XXXXXX").string();
        if (mkdtemp(base.data()) != nullptr) path_ = base;
    }
    ~ScratchDirectory() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Times each call on its own: a stall behind the worker would hide in a mean.
struct Timings {
    std::vector<double> micros;
    void report(benchmark::State& state) {
        if (micros.empty()) return;
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["max_us"] = micros.back();
    }
};

template <class F> double timeMicros(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The player's record as the game writes it, with the whole level table's saved levels.
std::optional<nlohmann::json> gameRecord() {
    engine::LogCapture quiet;
    quiblo::GameRuntime runtime;
    quiblo::GameRuntime::Scope current(runtime);
    std::optional<nlohmann::json> record;
    if (quiblo::Common::init(std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/levels.json")) {
        quiblo::Common::Data->changeGameMode("TIMED");
        quiblo::Common::Data->recordAchievement("unlock-blue");
        record = engine::services().store().load(quiblo::GameData::RECORD);
    }
    return record;
}

// The frame thread's part of a save: the hand-over of the player's record to the
// worker, while the worker writes to the real disk behind it.
void BM_FrameThreadSaveHandOver(benchmark::State& state) {
    ScratchDirectory dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary directory");
    std::optional<nlohmann::json> game = gameRecord();
    if (!game) return state.SkipWithError("no level table");
    nlohmann::json record = *game;
    state.counters["record_bytes"] = static_cast<double>(record.dump().size());
    engine::WriteBehindStore store(std::make_unique<engine::FileStore>(dir.path()));
    Timings t;
    int64_t gen = 0;
    for (auto _ : state) {
        record["player"]["bank"] = ++gen;
        t.micros.push_back(timeMicros([&] { benchmark::DoNotOptimize(store.save("td_quiblo", record)); }));
    }
    store.flush();
    state.counters["disk_writes"] = store.writesDone();
    t.report(state);
}
BENCHMARK(BM_FrameThreadSaveHandOver)->Unit(benchmark::kMicrosecond);

// The game's own save at a group change (setGroupIndex: the player object and the
// saved-level list of the whole level table), over the desktop's write-behind store.
void BM_FrameThreadSetGroupIndex(benchmark::State& state) {
    ScratchDirectory dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary directory");
    engine::LogCapture quiet;
    quiblo::GameRuntime runtime;
    quiblo::GameRuntime::Scope current(runtime);
    auto& store = engine::services().setStore(
        std::make_unique<engine::WriteBehindStore>(std::make_unique<engine::FileStore>(dir.path())));
    if (!quiblo::Common::init(std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/levels.json")) {
        return state.SkipWithError("no level table");
    }
    quiblo::GameData& data = *quiblo::Common::Data;
    data.changeGameMode("TIMED");
    state.counters["levels"] = static_cast<double>(data.Levels.size());
    Timings t;
    int group = 0;
    for (auto _ : state) {
        group = group % 8 + 1;
        t.micros.push_back(timeMicros([&] { data.setGroupIndex(group); }));
    }
    store.flush();
    state.counters["disk_writes"] = store.writesDone();
    t.report(state);
}
BENCHMARK(BM_FrameThreadSetGroupIndex)->Unit(benchmark::kMicrosecond);

// What the worker does for one save: write, fsync, keep the spare, rename, directory fsync.
void BM_FlushTenKilobyteRecord(benchmark::State& state) {
    ScratchDirectory dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary directory");
    engine::FileStore store(dir.path());
    const nlohmann::json record = tenKilobyteRecord();
    state.counters["record_bytes"] = static_cast<double>(record.dump().size());
    int64_t gen = 0;
    nlohmann::json changing = record;
    // The target is on the median flush, which the mean of a run hides when another
    // program's disk writes stall a few.
    std::vector<double> millis;
    for (auto _ : state) {
        changing["player"]["Bank"] = ++gen;
        double us = timeMicros([&] {
            if (!store.save("td_quiblo", changing).ok) state.SkipWithError("save failed");
        });
        millis.push_back(us / 1000.0);
    }
    if (!millis.empty()) {
        std::sort(millis.begin(), millis.end());
        state.counters["median_ms"] = millis[millis.size() / 2];
        state.counters["p95_ms"] = millis[millis.size() * 95 / 100];
    }
}
BENCHMARK(BM_FlushTenKilobyteRecord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadTenKilobyteRecord(benchmark::State& state) {
    ScratchDirectory dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary directory");
    engine::FileStore store(dir.path());
    store.save("td_quiblo", tenKilobyteRecord());
    for (auto _ : state) benchmark::DoNotOptimize(store.load("td_quiblo"));
}
BENCHMARK(BM_LoadTenKilobyteRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
