// notify-send started in the background.
#include "engine/notifications/NotifySend.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

// Starts one child process per notification and keeps its pid in running_ until waitpid has
// collected it. show() reaps before each start, so ended children do not pile up while
// notifications keep coming.
extern char** environ;

namespace engine {

NotifySend::NotifySend(std::string program) : program_(std::move(program)) {}

NotifySend::~NotifySend() { reap(); }

std::vector<std::string> NotifySend::arguments(const std::string& program, const LocalNotification& n) {
    return {program, "--app-name=Quiblo", "--", n.title, n.body};
}

bool NotifySend::show(const LocalNotification& notification) {
    reap();
    std::vector<std::string> args = arguments(program_, notification);
    std::vector<char*> argv;
    // These pointers borrow from args, which must not change or go away before the spawn call; the
    // null entry added below ends the list.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    running_.push_back(pid);
    return true;
}

int NotifySend::reap() {
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        // WNOHANG makes waitpid return 0 for a child still running, so its pid stays listed for a
        // later pass.
        pid_t done = waitpid(*it, &status, WNOHANG);
        // Ended, or already collected by someone else: either way not ours to wait for.
        if (done == *it || (done < 0 && errno == ECHILD)) {
            it = running_.erase(it);
        } else {
            ++it;
        }
    }
    return static_cast<int>(running_.size());
}

}  // namespace engine
