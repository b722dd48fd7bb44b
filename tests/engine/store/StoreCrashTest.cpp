// The store under SIGKILL: a child flushing the same record over and over is killed at random
// instants; every time, the record on disk must be one complete save, never empty or torn.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/store/FileStore.h"
#include "engine/random/SeededRandom.h"
#include "tests/support/TempDir.h"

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

// Saves generation after generation until killed, reporting each finished save on `report`.
[[noreturn]] void flushForever(const std::string& dir, int64_t from, int report) {
    FileStore store(dir);
    for (int64_t gen = from;; ++gen) {
        if (store.save("td_quiblo", generation(gen)).ok) {
            if (write(report, &gen, sizeof gen) != static_cast<ssize_t>(sizeof gen)) _exit(3);
        }
    }
}

TEST(StoreCrash, KilledMidFlushLeavesOldOrNewRecordNeverATornOne) {
    testing::TempDir dir;
    ASSERT_TRUE(FileStore(dir.path()).save("td_quiblo", generation(0)).ok);

    SeededRandom random(20261223);
    // A fixed number of kills, not a time box: a loaded machine takes longer, never fails for it.
    constexpr int kKills = 300;
    int64_t lastSeen = 0;
    int kills = 0;
    while (kills < kKills) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            flushForever(dir.path(), lastSeen + 1, pipeFds[1]);
        }
        close(pipeFds[1]);

        // Let the child finish 0 to 2 saves, then kill it at a random instant of the next ones.
        int64_t completed = lastSeen;
        int waitFor = static_cast<int>(random.next() * 3);
        for (int i = 0; i < waitFor; ++i) ASSERT_EQ(read(pipeFds[0], &completed, sizeof completed), ssize_t(sizeof completed));
        usleep(static_cast<useconds_t>(random.next() * 1500));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        int64_t reported = 0;
        while (read(pipeFds[0], &reported, sizeof reported) == ssize_t(sizeof reported)) completed = reported;
        close(pipeFds[0]);
        ++kills;

        auto loaded = FileStore(dir.path()).load("td_quiblo");
        ASSERT_TRUE(loaded.has_value()) << "record lost after kill " << kills;
        int64_t gen = -1;
        ASSERT_TRUE(isCompleteGeneration(*loaded, gen)) << "torn record after kill " << kills;
        // Every finished save is kept; at most the one in flight may have landed as well.
        ASSERT_GE(gen, completed) << "a finished save was lost at kill " << kills;
        ASSERT_LE(gen, completed + 1) << "kill " << kills;
        lastSeen = gen;
    }
    RecordProperty("kills", kills);
    RecordProperty("generations", static_cast<int>(lastSeen));
}

}  // namespace
}  // namespace engine
