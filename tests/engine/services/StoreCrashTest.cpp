// The store under SIGKILL: a child flushing the same record over and over is killed at random
// instants; every time, the record on disk must be one complete save, never empty or torn.
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/services/FileStore.h"
#include "engine/services/SeededRandom.h"
#include "tests/engine/services/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;

// Each generation's padding has its own length and letter, so a record mixing
// two saves, or cut short, cannot pass the check below.
json generation(int64_t gen) {
    std::string pad(static_cast<std::size_t>(6000 + (gen * 977) % 9000), static_cast<char>('a' + gen % 26));
    return {{"gen", gen}, {"pad", pad}, {"player", {{"Bank", gen * 2}}}};
}

bool isCompleteGeneration(const json& record, int64_t& gen) {
    if (!record.is_object() || !record.contains("gen") || !record["gen"].is_number_integer()) return false;
    gen = record["gen"].get<int64_t>();
    return record == generation(gen);
}

[[noreturn]] void flushForever(const std::string& dir, int64_t from) {
    FileStore store(dir);
    for (int64_t gen = from;; ++gen) store.save("td_quiblo", generation(gen));
}

TEST(StoreCrash, KilledMidFlushLeavesOldOrNewRecordNeverATornOne) {
    testing::TempDir dir;
    ASSERT_TRUE(FileStore(dir.path()).save("td_quiblo", generation(0)).ok);

    SeededRandom random(20261223);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    int64_t lastSeen = 0;
    int kills = 0;
    int advanced = 0;
    while (kills < 500 && std::chrono::steady_clock::now() < deadline) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) flushForever(dir.path(), lastSeen + 1);

        // Anywhere from before the first write to a few flushes in.
        usleep(static_cast<useconds_t>(random.next() * 4000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;

        auto loaded = FileStore(dir.path()).load("td_quiblo");
        ASSERT_TRUE(loaded.has_value()) << "record lost after kill " << kills;
        int64_t gen = -1;
        ASSERT_TRUE(isCompleteGeneration(*loaded, gen)) << "torn record after kill " << kills;
        ASSERT_GE(gen, lastSeen) << "an older record came back after kill " << kills;
        if (gen > lastSeen) ++advanced;
        lastSeen = gen;
    }
    EXPECT_GE(kills, 500) << "time box too short for this machine";
    // The kills must actually have landed during flushes, not only before the first one.
    EXPECT_GT(advanced, kills / 10);
    RecordProperty("kills", kills);
    RecordProperty("generations", static_cast<int>(lastSeen));
}

}  // namespace
}  // namespace engine
