// The desktop analytics log: one JSON line per call, never a key, capped and rotated, never through a link or a FIFO.
#include "engine/analytics/AnalyticsLog.h"

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace {

using engine::testing::TempDir;

// Checks the analytics log through the files it leaves in a temporary directory and the messages
// it sends to the engine log. Reports are written by a separate writer, so a test must drain the
// log or let it go out of scope before reading the file. The cases cover the line format, rotation
// at the size cap, and paths that cannot be opened as a plain file.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts newlines, so a last line without its ending is not included.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(AnalyticsLog, OneLinePerCallAndNoKeys) {
    TempDir dir;
    std::string path = dir.sub("analytics.log");
    {
        // The inner scope ends the log's life, which finishes the writing before the file is read.
        engine::AnalyticsLog log(path);
        log.initialize("s3cret-key", "game-key-123", "1.1.3");
        log.designEvent("game-launch", 1000);
        log.create("UA-tracking-9");
        log.event("game", "game-level", "3-7", 45, {{"aid", "64"}});
    }
    std::string text = readAll(path);
    // One line each for initialize, designEvent, create and event, so the calls that carry keys
    // are still recorded.
    EXPECT_EQ(lineCount(text), 4);
    EXPECT_EQ(text.find("s3cret-key"), std::string::npos);
    EXPECT_EQ(text.find("game-key-123"), std::string::npos);
    EXPECT_EQ(text.find("UA-tracking-9"), std::string::npos);
    // Each line must parse on its own; accept returns false on bad JSON where parse would throw.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_NE(text.find(R"("label":"3-7")"), std::string::npos);
}

TEST(AnalyticsLog, UnwritablePathIsLoggedOnceAndQuiet) {
    engine::LogCapture captured;
    {
        engine::AnalyticsLog log("/nonexistent-dir/analytics.log");
        log.designEvent("x", 1);
        log.drain();
        // Draining between the two reports makes the writer meet the bad path twice, yet only one
        // message may appear.
        log.designEvent("y", 1);
        log.drain();
    }
    EXPECT_EQ(captured.lineCount(), 1) << captured.text();
}

TEST(AnalyticsLog, PastTheCapTheLogRotatesToOneOlderFile) {
    TempDir dir;
    // Small enough for 400 reports to overflow it.
    const std::size_t cap = 4096;
    engine::AnalyticsLog log(dir.sub("analytics.log"), cap);
    int reported = 0;
    for (; reported < 400; ++reported) log.designEvent("game-launch:" + std::to_string(reported), reported);
    log.drain();
    const std::string current = readAll(log.path());
    const std::string older = readAll(log.olderPath());
    EXPECT_LE(current.size(), cap);
    EXPECT_LE(older.size(), cap);
    // An older file more than half full shows that rotation waits until the cap is near.
    EXPECT_GT(older.size(), cap / 2);
    EXPECT_EQ(current.back(), '\n');
    EXPECT_EQ(older.back(), '\n');
    // The newest lines are kept: the last one reported ends the current file.
    EXPECT_NE(current.find("game-launch:399\""), std::string::npos);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"analytics.log", "analytics.log.1"}));
}

TEST(AnalyticsLog, AnExistingLogCountsTowardsTheCap) {
    TempDir dir;
    const std::string path = dir.sub("analytics.log");
    // The temporary stream closes at the end of this statement, leaving 4051 bytes on disk before
    // the log opens the file.
    std::ofstream(path) << std::string(4050, 'x') << "\n";
    engine::AnalyticsLog log(path, 4096);
    log.designEvent("game-launch", 1);
    log.designEvent("game-start", 1);
    log.drain();
    // Only 45 bytes remain below 4096, too few for the first report, so the old content moves
    // aside whole and both new lines start a fresh file.
    EXPECT_EQ(readAll(log.olderPath()).size(), 4051u);
    EXPECT_EQ(lineCount(readAll(path)), 2);
}

TEST(AnalyticsLog, ALinkPlantedAtItsNameIsNeverFollowed) {
    TempDir dir;
    const std::string outside = dir.sub("outside.txt");
    std::ofstream(outside) << "keep me";
    ASSERT_EQ(symlink(outside.c_str(), dir.sub("analytics.log").c_str()), 0);
    engine::LogCapture captured;
    {
        engine::AnalyticsLog log(dir.sub("analytics.log"));
        log.designEvent("game-launch", 1);
        log.drain();
    }
    // The link's target keeps its text, and the refusal is mentioned in the engine log.
    EXPECT_EQ(readAll(outside), "keep me");
    EXPECT_TRUE(captured.contains("analytics log")) << captured.text();
}

TEST(AnalyticsLog, AFifoAtItsNameNeverHoldsUpReporting) {
    TempDir dir;
    const std::string path = dir.sub("analytics.log");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    engine::LogCapture captured;
    engine::AnalyticsLog log(path);
    // Opening a FIFO for writing can block until a reader appears, so the calls run on another
    // thread and a hang becomes a failure after 20 seconds.
    auto reporting = std::async(std::launch::async, [&] {
        log.designEvent("game-launch", 1);
        log.flush();
        log.drain();
    });
    if (reporting.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Must come before the wait: opening the read end releases the writer, and the future's
        // destructor would otherwise block as well.
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);  // lets a blocked writer go
        reporting.wait();
        if (fd >= 0) close(fd);
        FAIL() << "reporting waited on the FIFO";
    }
    EXPECT_TRUE(captured.contains("analytics log: cannot open " + path)) << captured.text();
}

TEST(AnalyticsLog, TheFileIsKeptOpenBetweenReports) {
    // Moved away while the game runs, the log goes on in the file it has open.
    TempDir dir;
    engine::AnalyticsLog log(dir.sub("analytics.log"));
    log.designEvent("first", 1);
    log.drain();
    // On POSIX a rename leaves the open descriptor pointing at the same file, so the second report
    // lands in moved.log and nothing is created under the old name.
    std::filesystem::rename(dir.sub("analytics.log"), dir.sub("moved.log"));
    log.designEvent("second", 2);
    log.drain();
    EXPECT_EQ(lineCount(readAll(dir.sub("moved.log"))), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.sub("analytics.log")));
}

TEST(AnalyticsLog, ReportsAreInTheFileOnceDrainedAndWhenTheLogGoes) {
    TempDir dir;
    {
        engine::AnalyticsLog log(dir.sub("analytics.log"));
        // Enough reports that some may still be queued when the scope ends; the destructor has to
        // write them all.
        for (int i = 0; i < 1000; ++i) log.designEvent("screen:start", i);
        log.flush();  // wakes the writer without waiting for it
    }
    EXPECT_EQ(lineCount(readAll(dir.sub("analytics.log"))), 1000);
}

}  // namespace
