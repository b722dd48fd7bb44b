// Cost of one crash-safe flush of a 10 KB record (write, fsync, rename, directory fsync).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/store/FileStore.h"

namespace {

nlohmann::json tenKilobyteRecord() {
    nlohmann::json levels = nlohmann::json::array();
    // Shaped like the player's saved level data: many small objects.
    while (levels.dump().size() < 10 * 1024) {
        levels.push_back({{"group", levels.size() / 8}, {"level", levels.size() % 8}, {"score", 1234}, {"stars", 3}});
    }
    return {{"player", {{"Bank", 4200}, {"PlayerRank", 7}}}, {"leveldata", levels}, {"firstRun", false}};
}

void BM_FlushTenKilobyteRecord(benchmark::State& state) {
    std::string base = (std::filesystem::temp_directory_path() / "quiblo-bench-XXXXXX").string();
    if (mkdtemp(base.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    engine::FileStore store(base);
    const nlohmann::json record = tenKilobyteRecord();
    state.counters["record_bytes"] = static_cast<double>(record.dump().size());
    int64_t gen = 0;
    nlohmann::json changing = record;
    // Each flush is timed on its own: the target is on the median flush, which
    // the mean of a run hides when another program's disk writes stall a few.
    std::vector<double> millis;
    for (auto _ : state) {
        changing["player"]["Bank"] = ++gen;
        auto start = std::chrono::steady_clock::now();
        bool ok = store.save("td_quiblo", changing).ok;
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
    if (!millis.empty()) {
        std::sort(millis.begin(), millis.end());
        state.counters["median_ms"] = millis[millis.size() / 2];
        state.counters["p95_ms"] = millis[millis.size() * 95 / 100];
    }
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_FlushTenKilobyteRecord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadTenKilobyteRecord(benchmark::State& state) {
    std::string base = (std::filesystem::temp_directory_path() / "quiblo-bench-XXXXXX").string();
    if (mkdtemp(base.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    engine::FileStore store(base);
    store.save("td_quiblo", tenKilobyteRecord());
    for (auto _ : state) benchmark::DoNotOptimize(store.load("td_quiblo"));
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_LoadTenKilobyteRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
