// The debug log's single sink (tests swap it through LogCapture) and its report-once lines.
#include "engine/core/Log.h"

#include "engine/runtime/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> s;
    return s;
}

}  // namespace

void log(std::string_view line) {
    // The HTTP worker may log too, so the sink is guarded.
    std::lock_guard lock(sinkMutex());
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void fatal(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
    std::abort();
}

void logOnce(std::string_view line) {
    if (Runtime::current().firstReport(line)) log(line);
}

LogCapture::LogCapture() {
    std::lock_guard lock(sinkMutex());
    previous_ = std::exchange(sink(), [this](std::string_view line) {
        text_.append(line);
        text_.push_back('\n');
        ++lines_;
    });
}

LogCapture::~LogCapture() {
    std::lock_guard lock(sinkMutex());
    sink() = std::move(previous_);
}

}  // namespace engine
