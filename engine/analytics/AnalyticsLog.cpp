// Appends analytics calls to a local JSON-lines log from a writer thread.
#include "engine/analytics/AnalyticsLog.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

using json = nlohmann::json;

// Lines waiting for a writer that cannot keep up are dropped past this.
constexpr std::size_t kMaxBuffered = 1024 * 1024;
// The writer is woken early once this much is waiting, without a flush.
constexpr std::size_t kWakeAt = 16 * 1024;

}  // namespace

// Turns each analytics call into a JSON object, serialises it on the calling thread and queues the
// text in buffer_, which one writer thread swaps out and writes to the file in batches. The mutex
// covers the buffer, the flags and the drop count; the descriptor, its size and off_ belong to the
// writer, so file work runs unlocked. The writer sleeps until a flush, a drain, a large enough
// buffer or the destructor wakes it. An empty path starts no thread, and the entry points test for
// that first.
AnalyticsLog::AnalyticsLog(std::string path, std::size_t capBytes) : path_(std::move(path)), cap_(capBytes) {
    if (!path_.empty()) writer_ = std::thread([this] { run(); });
}

AnalyticsLog::~AnalyticsLog() {
    if (!writer_.joinable()) return;
    {
        // Set under the lock, so the writer cannot miss it between testing its wait condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
    // The descriptor is the writer's, so it may be touched here only after the join.
    closeFile();
}

void AnalyticsLog::append(const char* service, json line) {
    if (path_.empty()) return;
    line["service"] = service;
    // Invalid UTF-8 in a reported string becomes the replacement character; the default handler
    // would throw into the caller. Line breaks inside strings come out escaped, so the one added
    // below is the only one in the line.
    std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    text.push_back('\n');
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        // The new line is dropped and the waiting ones stay. A line over 1 MiB by itself is
        // dropped even when the buffer is empty.
        if (buffer_.size() + text.size() > kMaxBuffered) {
            ++dropped_;
            return;
        }
        buffer_ += text;
        wake = buffer_.size() >= kWakeAt;
    }
    // Smaller amounts stay in memory until something else wakes the writer. Notifying after the
    // unlock spares it from waking straight into a held mutex.
    if (wake) wake_.notify_one();
}

void AnalyticsLog::flush() {
    if (!path_.empty()) wake_.notify_one();
}

void AnalyticsLog::drain() {
    if (path_.empty()) return;
    std::unique_lock lock(mutex_);
    wake_.notify_one();
    // Both tests are needed: the writer empties buffer_ before it writes, so only writing_ shows
    // that a batch is still on its way. Lines reported meanwhile by other threads prolong the
    // wait.
    idle_.wait(lock, [this] { return buffer_.empty() && !writing_; });
}

void AnalyticsLog::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !buffer_.empty(); });
        if (buffer_.empty()) {
            // Stopping counts only once the buffer is empty, so lines queued before the destructor
            // ran get their pass through writeOut first.
            if (stopping_) return;
            continue;
        }
        std::string lines;
        // Swapping takes the whole batch in constant time, so callers can go on appending to an
        // empty buffer during the write.
        lines.swap(buffer_);
        std::size_t dropped = dropped_;
        dropped_ = 0;
        writing_ = true;
        lock.unlock();
        writeOut(lines);
        if (dropped > 0) log("analytics log: " + std::to_string(dropped) + " lines dropped, the disk was too slow");
        lock.lock();
        writing_ = false;
        if (buffer_.empty()) idle_.notify_all();
    }
}

void AnalyticsLog::writeOut(const std::string& lines) {
    // Whole lines only, so a file never ends in half a line and never passes the cap
    // (bar a single line longer than the cap itself).
    std::size_t start = 0;
    // Once the log is off, ensureOpen() returns false and the rest of the batch is discarded, so
    // drain() and the destructor still finish.
    while (start < lines.size() && ensureOpen()) {
        std::size_t end = start;
        while (end < lines.size()) {
            std::size_t nl = lines.find('\n', end);
            std::size_t next = nl == std::string::npos ? lines.size() : nl + 1;
            // With a cap of 100, 70 bytes in the file and two 20-byte lines, the first fits (90)
            // and the second does not (110), so the first is written alone. The next pass finds no
            // room at all and rotates. An empty file accepts its first line whatever the length,
            // or an oversized line would rotate forever.
            if (size_ + (next - start) > cap_ && (end > start || size_ > 0)) break;
            end = next;
        }
        if (end == start) {
            // The file is closed now; the loop condition opens a fresh one before the same line is
            // tried again.
            rotate();
            continue;
        }
        writeAll(lines.data() + start, end - start);
        start = end;
    }
}

bool AnalyticsLog::ensureOpen() {
    if (fd_ >= 0) return true;
    if (off_) return false;
    // No following a link planted at the name; no waiting on a FIFO.
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail("cannot open " + path_ + ": " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(path_ + " is not a regular file");
        return false;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    fd_ = fd;
    // Bytes left by an earlier run count towards the cap.
    size_ = static_cast<std::size_t>(st.st_size);
    return true;
}

void AnalyticsLog::rotate() {
    // Closing first resets size_ and makes the next ensureOpen() open the path anew; a descriptor
    // kept open would follow the renamed file.
    closeFile();
    const std::string older = olderPath();
    if (::rename(path_.c_str(), older.c_str()) != 0) {
        // Without the older file the cap still holds: this file starts over.
        log("analytics log: cannot rename " + path_ + " to " + older + ": " + std::strerror(errno));
        if (::truncate(path_.c_str(), 0) != 0) fail("cannot start " + path_ + " over: " + std::strerror(errno));
    }
}

void AnalyticsLog::writeAll(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // A write may take only part of the data, so the loop resumes after the bytes already
        // accepted.
        ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return sets no errno, so EIO stands in for the message.
            fail("cannot write " + path_ + ": " + std::strerror(n < 0 ? errno : EIO));
            closeFile();
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    size_ += size;
}

void AnalyticsLog::closeFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

void AnalyticsLog::fail(const std::string& message) {
    // Tested before it is set, so only the first failure is logged. Nothing clears off_ again.
    if (!off_) log("analytics log: " + message + "; no more analytics are logged this run");
    off_ = true;
}

void AnalyticsLog::initialize(const std::string&, const std::string&, const std::string& build) {
    // Both keys arrive as unnamed parameters, so only the build reaches the line.
    append("game", {{"call", "initialize"}, {"build", build}});
}

void AnalyticsLog::setCustomDimensions(const std::string& d1, const std::string& d2, const std::string& d3) {
    append("game", {{"call", "customDimensions"}, {"custom_01", d1}, {"custom_02", d2}, {"custom_03", d3}});
}

void AnalyticsLog::designEvent(const std::string& eventId, double value) {
    // A NaN or infinite value is written as null, since JSON has no such numbers.
    append("game", {{"call", "design"}, {"eventId", eventId}, {"value", value}});
}

void AnalyticsLog::progressionEvent(const std::string& status, const std::string& progression1,
                                    const std::string& progression2, std::optional<int> score) {
    json line = {{"call", "progression"}, {"status", status}, {"progression01", progression1},
                 {"progression02", progression2}};
    // Without a score the key is absent, which keeps "no score" distinct from a score of 0.
    if (score) line["score"] = *score;
    append("game", std::move(line));
}

void AnalyticsLog::resourceEvent(const std::string& flow, const std::string& currency, const std::string& itemType,
                                 const std::string& itemId, double amount) {
    append("game", {{"call", "resource"}, {"flow", flow}, {"currency", currency}, {"itemType", itemType},
                    {"itemId", itemId}, {"amount", amount}});
}

void AnalyticsLog::endSession() {
    append("game", {{"call", "endSession"}});
    // The few lines of a session's end would rarely reach the early-wake size, so the writer is
    // woken explicitly.
    flush();
}

// The tracking id is left out of the line.
void AnalyticsLog::create(const std::string&) { append("web", {{"call", "create"}}); }

void AnalyticsLog::screenView(const std::string& name, const CustomMap& custom) {
    append("web", {{"call", "screenView"}, {"name", name}, {"custom", custom}});
}

void AnalyticsLog::event(const std::string& category, const std::string& action, const std::string& label, int value,
                         const CustomMap& custom) {
    append("web", {{"call", "event"}, {"category", category}, {"action", action}, {"label", label},
                   {"value", value}, {"custom", custom}});
}

void AnalyticsLog::social(const std::string& network, const std::string& action, const CustomMap& custom) {
    append("web", {{"call", "social"}, {"network", network}, {"action", action}, {"custom", custom}});
}

}  // namespace engine
