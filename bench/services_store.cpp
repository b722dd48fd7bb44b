// Cost of one crash-safe flush of a 10 KB record (write, fsync, rename, directory fsync).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/services/FileStore.h"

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
    for (auto _ : state) {
        changing["player"]["Bank"] = ++gen;
        if (!store.save("td_quiblo", changing).ok) {
            state.SkipWithError("save failed");
            break;
        }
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
