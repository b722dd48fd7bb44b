// The desktop stand-in for both analytics back ends: every call becomes one
// JSON line in a local log, so a player can read exactly what the game
// reports. Keys handed to initialize() are never written.
#pragma once

#include "engine/analytics/AnalyticsClient.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Reporting only appends to a buffer in memory; a writer thread keeps the file
// open and writes the lines out, so a report never waits for the disk. The file
// is capped: past capBytes it becomes "<path>.1" (replacing the older one) and a
// new file starts. A symbolic link, FIFO or directory at the path is never
// opened through; the log then stays off, with one line in the debug log.
// Everything reported is written before the destructor returns.
class AnalyticsLog final : public GameAnalyticsClient, public WebAnalyticsClient {
public:
    static constexpr std::size_t kDefaultCapBytes = 2 * 1024 * 1024;

    // `path` is the log file; an empty path keeps nothing (calls are dropped).
    explicit AnalyticsLog(std::string path, std::size_t capBytes = kDefaultCapBytes);
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    void initialize(const std::string& secretKey, const std::string& gameKey, const std::string& build) override;
    void setCustomDimensions(const std::string& d1, const std::string& d2, const std::string& d3) override;
    void designEvent(const std::string& eventId, double value) override;
    void progressionEvent(const std::string& status, const std::string& progression1,
                          const std::string& progression2, std::optional<int> score) override;
    void resourceEvent(const std::string& flow, const std::string& currency, const std::string& itemType,
                       const std::string& itemId, double amount) override;
    void endSession() override;
    // Wakes the writer; never waits for it.
    void flush() override;

    bool isSupported() const override { return true; }
    void create(const std::string& trackingId) override;
    void screenView(const std::string& name, const CustomMap& custom) override;
    void event(const std::string& category, const std::string& action, const std::string& label, int value,
               const CustomMap& custom) override;
    void social(const std::string& network, const std::string& action, const CustomMap& custom) override;
    void dispatch() override { flush(); }

    // Waits until every line reported so far is in the file.
    void drain();

    const std::string& path() const { return path_; }
    std::string olderPath() const { return path_ + ".1"; }

private:
    void append(const char* service, nlohmann::json line);
    void run();
    // The writer thread's own: the open file and its size.
    void writeOut(const std::string& lines);
    bool ensureOpen();
    void rotate();
    void writeAll(const char* data, std::size_t size);
    void closeFile();
    void fail(const std::string& message);

    std::string path_;
    std::size_t cap_;

    std::mutex mutex_;  // guards the four below
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::string buffer_;
    bool writing_ = false;
    bool stopping_ = false;
    std::size_t dropped_ = 0;

    int fd_ = -1;
    std::size_t size_ = 0;
    bool off_ = false;  // refused or failed once: logged, then quiet

    std::thread writer_;
};

}  // namespace engine
