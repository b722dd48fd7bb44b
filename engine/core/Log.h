// The debug log: plain lines on stderr, no levels, never shown to the player.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Writes one line. Callers must never pass keys, tokens or other secrets.
void log(std::string_view line);

// Writes `line` on stderr (never to a capture) and stops the program: for a
// programming error that must not pass unseen, such as a missing runtime.
[[noreturn]] void fatal(std::string_view line);

// Writes `line` the first time it is reported in the current runtime (a
// missing font or texture named by many nodes says so once per run).
void logOnce(std::string_view line);

// Redirects every log line to `sink` while alive (tests read what was logged).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& text() const { return text_; }
    bool contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
    int lineCount() const { return lines_; }
    void clear() { text_.clear(); lines_ = 0; }

private:
    std::string text_;
    int lines_ = 0;
    std::function<void(std::string_view)> previous_;
};

}  // namespace engine
