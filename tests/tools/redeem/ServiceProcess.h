// Runs the redemption service as a child process on a free port of 127.0.0.1 for one test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace quiblo::testing {

// Starts `quiblo_redeem_service --codes FILE --port 0` and reads the address it
// prints; stop() (or the destructor) sends SIGTERM and waits for it.
class ServiceProcess {
public:
    explicit ServiceProcess(const std::string& codes, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {QUIBLO_REDEEM_SERVICE, "--codes", codes, "--port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        out_ = out[0];
        readLine();
    }
    ~ServiceProcess() {
        stop();
        if (out_ >= 0) close(out_);
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // What it printed first: "listening on http://127.0.0.1:PORT", or why it would not start.
    const std::string& firstLine() const { return line_; }
    // The base address to point the game at, "" when it did not come up.
    std::string base() const {
        const std::string prefix = "listening on ";
        return line_.rfind(prefix, 0) == 0 ? line_.substr(prefix.size()) : "";
    }
    int port() const {
        const std::string b = base();
        const auto colon = b.rfind(':');
        return colon == std::string::npos ? -1 : std::stoi(b.substr(colon + 1));
    }

    // Stops it (unless it has already ended) and answers its exit status.
    int stop() {
        if (pid_ <= 0) return status_;
        if (!exited_) kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    // Waits for it to end by itself; its exit status.
    int wait() {
        exited_ = true;
        return stop();
    }

private:
    // A child that prints nothing for ten seconds has failed to start.
    void readLine() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char c = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            if (read(out_, &c, 1) != 1) return;
            if (c == '\n') return;
            line_ += c;
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    int status_ = -1;
    std::string line_;
};

}  // namespace quiblo::testing
