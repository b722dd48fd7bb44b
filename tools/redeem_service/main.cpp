// quiblo_redeem_service: a local code-redemption service for the desktop game and the tests.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "tools/redeem_service/CodeBook.h"
#include "tools/redeem_service/RedeemServer.h"

namespace {

// Runs the redemption service from the command line: it parses the options, loads the codes, binds
// the port and serves until a signal arrives. A second thread waits for that signal and stops the
// server while the main thread is blocked in serve. The exit status is 2 for bad arguments or an
// unusable codes file, 1 when listening fails and 0 after a normal stop.
const char* kUsage =
    "usage: quiblo_redeem_service --codes FILE [--host ADDRESS] [--port N]\n"
    "  --codes FILE    the codes to serve (JSON; redeemed codes are marked in it)\n"
    "  --host ADDRESS  where to listen (default 127.0.0.1: this machine only)\n"
    "  --port N        the port (default 8787; 0 picks a free one)\n"
    "Prints 'listening on http://HOST:PORT' once it serves; SIGINT or SIGTERM stops it.\n";

bool parsePort(const std::string& text, int& port) {
    // Five digits at most keep the value within 99999, so the int cannot overflow. "65535" passes,
    // "70000" is refused, and port is left alone on failure.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    port = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string codes, host = "127.0.0.1";
    int port = 8787;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--codes" && hasValue) {
            codes = argv[++i];
        } else if (arg == "--host" && hasValue) {
            host = argv[++i];
        } else if (arg == "--port" && hasValue) {
            if (!parsePort(argv[++i], port)) {
                std::fprintf(stderr, "quiblo_redeem_service: bad port %s\n%s", argv[i], kUsage);
                return 2;
            }
        } else {
            // An option given last without its value also ends up here.
            std::fputs(kUsage, arg == "--help" ? stdout : stderr);
            return arg == "--help" ? 0 : 2;
        }
    }
    if (codes.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    std::optional<redeem::CodeBook> book = redeem::CodeBook::load(codes, error);
    if (!book) {
        std::fprintf(stderr, "quiblo_redeem_service: %s\n", error.c_str());
        return 2;
    }

    // Signals go to one waiting thread, which stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit this mask, so it has to be set before any are started; otherwise a signal
    // could end the process instead of reaching sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    redeem::RedeemServer server(*book);
    const int bound = server.bind(host, port);
    if (bound < 0) {
        std::fprintf(stderr, "quiblo_redeem_service: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    std::atomic<bool> signalled{false};
    std::thread waiter([&server, &signalled, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // Set before the stop, so the main thread already sees it when serve returns because of
        // the signal.
        signalled = true;
        server.stop();
    });
    std::printf("listening on http://%s:%d\n", host.c_str(), bound);
    // Output to a pipe is buffered, and a program waiting for this line would not see it without
    // the flush.
    std::fflush(stdout);
    const bool served = server.serve();
    // Served to the end without a signal (the listener failed): wake the waiter.
    if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
    // The waiter uses server and signalled by reference, so it must finish before they are
    // destroyed.
    waiter.join();
    return served ? 0 : 1;
}
