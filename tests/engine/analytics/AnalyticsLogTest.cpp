// The desktop analytics log: one JSON line per call, and never a key.
#include "engine/analytics/AnalyticsLog.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AnalyticsLog, OneLinePerCallAndNoKeys) {
    auto dir = std::filesystem::temp_directory_path() / ("quiblo-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "analytics.log").string();
    {
        engine::AnalyticsLog log(path);
        log.initialize("s3cret-key", "game-key-123", "1.1.3");
        log.designEvent("game-launch", 1000);
        log.create("UA-tracking-9");
        log.event("game", "game-level", "3-7", 45, {{"aid", "64"}});
    }
    std::string text = readAll(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_EQ(text.find("s3cret-key"), std::string::npos);
    EXPECT_EQ(text.find("game-key-123"), std::string::npos);
    EXPECT_EQ(text.find("UA-tracking-9"), std::string::npos);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_NE(text.find(R"("label":"3-7")"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsLog, AnUnwritablePathIsLoggedOnceThenQuiet) {
    engine::LogCapture captured;
    engine::AnalyticsLog log("/nonexistent-dir/analytics.log");
    log.designEvent("x", 1);
    log.designEvent("y", 1);
    log.event("game", "game-level", "3-7", 45, {});
    EXPECT_EQ(captured.lineCount(), 1) << captured.text();
    EXPECT_TRUE(captured.contains("analytics log: cannot open /nonexistent-dir/analytics.log")) << captured.text();
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-dir/analytics.log"));
}

}  // namespace
