// One copy of the game per data directory: the lock, the refusal with a message and an exit status, two processes at once.
#include "engine/store/DataDirectoryLock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/store/DesktopStore.h"
#include "engine/store/FileStore.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;
using testing::TempDir;

// Checks that one data directory serves one running copy of the game. A claim ends as held, busy
// or unavailable, and the store and the level viewer turn a busy one into a refusal with a message
// and exit status. Within a process claim() shares its lock, so claimUnshared() plays the part of
// another process, while later tests fork real ones. A lock lasts as long as something owns it, so
// tests keep the claim in a local variable until the refusal is checked.
TEST(DataDirectoryLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    auto first = DataDirectoryLock::claim(dir.sub("data"));  // made if missing
    ASSERT_EQ(first.outcome, DataDirectoryLock::Outcome::Held) << first.message;
    EXPECT_EQ(first.lock->path(), dir.sub("data/instance.lock"));

    auto other = DataDirectoryLock::claimUnshared(dir.sub("data"));  // as another process would
    EXPECT_EQ(other.outcome, DataDirectoryLock::Outcome::Busy);
    EXPECT_FALSE(other.lock);
    EXPECT_NE(other.message.find("already running"), std::string::npos) << other.message;
    EXPECT_NE(other.message.find(dir.sub("data")), std::string::npos) << other.message;

    // Drops the only owner of the lock, which releases it; the next claim on the same directory
    // must then succeed.
    first.lock.reset();
    EXPECT_EQ(DataDirectoryLock::claimUnshared(dir.sub("data")).outcome, DataDirectoryLock::Outcome::Held);
}

TEST(DataDirectoryLock, ClaimingAgainInOneProcessSharesTheLock) {
    TempDir dir;
    auto first = DataDirectoryLock::claim(dir.path());
    // The trailing slash spells the same directory differently, and the claim must still find the
    // existing lock.
    auto again = DataDirectoryLock::claim(dir.path() + "/");
    ASSERT_EQ(again.outcome, DataDirectoryLock::Outcome::Held);
    EXPECT_EQ(first.lock, again.lock);
}

TEST(DataDirectoryLock, NoPlaceForALockIsNotARefusal) {
    TempDir dir;
    // A plain file stands where a parent directory is needed, so the data directory cannot be
    // created whatever the user's permissions.
    std::string blocker = dir.sub("blocker");
    FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    auto claim = DataDirectoryLock::claim(blocker + "/data");
    EXPECT_EQ(claim.outcome, DataDirectoryLock::Outcome::Unavailable);
    EXPECT_FALSE(DesktopStore::open(blocker + "/data").busy);
}

TEST(DesktopStore, OpenWhileAnotherCopyHoldsTheDirectoryIsBusyWithTheMessage) {
    TempDir dir;
    auto other = DataDirectoryLock::claimUnshared(dir.path());
    DesktopStore::Opened opened = DesktopStore::open(dir.path());
    EXPECT_TRUE(opened.busy);
    EXPECT_FALSE(opened.store);
    EXPECT_EQ(opened.message, DataDirectoryLock::busyMessage(dir.path()));
}

TEST(DesktopStoreDeathTest, ASecondCopyTellsThePlayerAndExitsWithItsOwnStatus) {
    TempDir dir;
    auto other = DataDirectoryLock::claimUnshared(dir.path());
    ASSERT_TRUE(other.lock);
    // The block runs in a child process, so its environment changes and its exit do not touch the
    // test run. The text is matched against what the child writes to stderr.
    EXPECT_EXIT(
        {
            // No display: the message box must not wait for a click.
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            DesktopStore::openOrExit(dir.path());
        },
        ::testing::ExitedWithCode(DesktopStore::kExitBusy), "Quiblo is already running");
}

TEST(DesktopStore, TwoProcessesAtOnceOneSavesTheOtherRefusesAndTheRecordIsWhole) {
    TempDir dir;
    // `holding` tells the parent that the first copy has the lock; `release` keeps that copy
    // waiting until the second has been refused.
    int holding[2], release[2];
    ASSERT_EQ(pipe(holding), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        close(holding[0]);
        // Without this the child would hold a write end of its own pipe, and its read below would
        // never see the end of the stream.
        close(release[1]);
        auto opened = DesktopStore::open(dir.path());
        if (opened.busy) _exit(DesktopStore::kExitBusy);
        char c = 1;
        if (write(holding[1], &c, 1) != 1) _exit(4);
        // The parent sends no byte: closing its end makes this return 0, so only a negative result
        // is an error.
        if (read(release[0], &c, 1) < 0) _exit(5);
        for (int round = 0; round < 200; ++round) opened.store->save("td_quiblo", {{"round", round}});
        // _exit runs no destructors, so the store is closed by hand first.
        opened.store.reset();
        _exit(0);
    }
    // With its own write end closed, the parent's read returns 0 if the child dies early, instead
    // of blocking.
    close(holding[1]);
    close(release[0]);
    char c = 0;
    ASSERT_EQ(read(holding[0], &c, 1), 1) << "the first copy could not start";

    pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        auto opened = DesktopStore::open(dir.path());
        if (opened.busy) _exit(DesktopStore::kExitBusy);
        // Negative rounds would show in the record if this copy ever got to save.
        for (int round = 0; round < 200; ++round) opened.store->save("td_quiblo", {{"round", -round}});
        _exit(0);
    }
    int status = 0;
    // The second copy inherited a write end of `release`; its exit closes that, so the parent's
    // close below is the last one.
    ASSERT_EQ(waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == DesktopStore::kExitBusy) << status;

    close(release[1]);  // the first copy saves now
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(holding[0]);
    EXPECT_EQ(FileStore(dir.path()).load("td_quiblo"), json({{"round", 199}}));
}

TEST(DesktopStore, TheLevelViewerRefusesToStartAgainstATakenDirectory) {
    const std::string viewer = std::string(QUIBLO_RUNTIME_DIR) + "/quiblo_viewer";
    ASSERT_EQ(access(viewer.c_str(), X_OK), 0) << viewer << " is not built";
    TempDir dir;
    auto other = DataDirectoryLock::claimUnshared(dir.path());
    ASSERT_TRUE(other.lock);
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(err[1], 2);
        close(err[0]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The alarm survives the exec, and its signal makes the WIFEXITED check below fail.
        alarm(60);  // a viewer that opened its window after all would otherwise run for ever
        std::string dataDir = "--data-dir=" + dir.path();
        execl(viewer.c_str(), viewer.c_str(), dataDir.c_str(), static_cast<char*>(nullptr));
        // Reached only if the exec failed.
        _exit(127);
    }
    // The read loop ends when no write end is left open, so the parent must give up its own first.
    close(err[1]);
    std::string said;
    char buffer[512];
    // Reading to the end before waiting keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), DesktopStore::kExitBusy);
    EXPECT_NE(said.find(DataDirectoryLock::busyMessage(dir.path())), std::string::npos) << said;
}

}  // namespace
}  // namespace engine
