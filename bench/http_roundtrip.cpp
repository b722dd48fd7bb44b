// The frame thread's cost of HTTP: post + deliverCompletions per frame, against a loopback server.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/http/CurlHttpClient.h"

namespace {

// Answers every request on every connection at once, keeping connections alive.
class KeepAliveServer {
public:
    KeepAliveServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~KeepAliveServer() {
        stop_ = true;
        acceptor_.join();
        for (auto& t : connections_) t.join();
        ::close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/redeem/ID/"; }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) connections_.emplace_back([this, c] { serve(c); });
        }
    }
    void serve(int c) {
        static const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 20\r\n\r\n{\"status\":\"success\"}";
        std::string data;
        char buf[4096];
        while (!stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            data.append(buf, static_cast<size_t>(n));
            for (;;) {
                size_t head = data.find("\r\n\r\n");
                if (head == std::string::npos) break;
                size_t cl = data.find("Content-Length: ");
                size_t body = cl != std::string::npos && cl < head ? std::strtoul(data.c_str() + cl + 16, nullptr, 10) : 0;
                if (data.size() < head + 4 + body) break;
                data.erase(0, head + 4 + body);
                ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
        }
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

const engine::HttpHeaders kHeaders = {{"Content-Type", "application/json"}};
const std::string kBody = R"({"itemId":"ABCDEFGH","deviceId":"0123456789abcdef"})";

// One iteration = one frame of the game's loop: post when nothing is in flight,
// then deliver. The worker does the network meanwhile; this is all the frame pays.
void BM_FrameCostWithRequestsInFlight(benchmark::State& state) {
    KeepAliveServer server;
    engine::CurlHttpClient client;
    bool inFlight = false;
    int64_t roundTrips = 0;
    double worstMicros = 0;
    int64_t over100us = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!inFlight) {
            inFlight = true;
            client.post(server.url(), kHeaders, kBody, [&](const engine::HttpResponse& r) {
                inFlight = false;
                if (r.ok()) ++roundTrips;
            }).release();
        }
        client.deliverCompletions();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        worstMicros = std::max(worstMicros, us);
        over100us += us > 100.0;
    }
    state.counters["round_trips"] = benchmark::Counter(static_cast<double>(roundTrips));
    // Wall time: the worst frame includes any moment the OS took the thread away.
    state.counters["worst_frame_us"] = worstMicros;
    state.counters["frames_over_100us"] = benchmark::Counter(static_cast<double>(over100us));
}
BENCHMARK(BM_FrameCostWithRequestsInFlight)->MinTime(1.0);

// The frame's cost when nothing is pending: the common case, every frame.
void BM_DeliverWithNothingPending(benchmark::State& state) {
    engine::CurlHttpClient client;
    for (auto _ : state) client.deliverCompletions();
}
BENCHMARK(BM_DeliverWithNothingPending);

// A whole round trip on loopback, as the player would wait for it (frames run back to back).
void BM_LoopbackRoundTrip(benchmark::State& state) {
    KeepAliveServer server;
    engine::CurlHttpClient client;
    for (auto _ : state) {
        bool done = false;
        client.post(server.url(), kHeaders, kBody, [&](const engine::HttpResponse&) { done = true; }).release();
        while (!done) client.deliverCompletions();
    }
}
BENCHMARK(BM_LoopbackRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
