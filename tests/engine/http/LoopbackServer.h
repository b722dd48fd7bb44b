// A tiny HTTP/1.1 server on 127.0.0.1 that tests script to answer well or badly.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httptest {

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
    std::string body;

    std::string header(std::string_view lowerName) const;
};

class LoopbackServer;

// One accepted connection, handed to the route's handler on its own thread.
class Connection {
public:
    const ReceivedRequest& request() const { return request_; }
    // False once the peer has gone or the server is stopping.
    bool send(std::string_view bytes);
    // Waits up to `time`; false if the server began stopping meanwhile.
    bool pause(std::chrono::milliseconds time);

private:
    friend class LoopbackServer;
    Connection(LoopbackServer& server, int fd) : server_(server), fd_(fd) {}
    LoopbackServer& server_;
    int fd_;
    ReceivedRequest request_;
};

using Handler = std::function<void(Connection&)>;

// Listens on an ephemeral loopback port from construction to destruction.
// Handlers must return promptly once send() or pause() reports false.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void route(const std::string& path, Handler handler);
    int port() const { return port_; }
    std::string url(std::string_view path) const;
    std::vector<ReceivedRequest> received() const;
    int hits(std::string_view path) const;

    // A complete answer with a Content-Length.
    static Handler respond(int status, std::string body, std::string extraHeaders = "");

    // A loopback port nothing listens on.
    static int closedPort();

private:
    friend class Connection;
    void acceptLoop();
    void serve(int fd);
    bool stopping() const { return stopping_.load(); }

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopSignal_;
    std::map<std::string, Handler> routes_;
    std::vector<ReceivedRequest> received_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// A loopback port whose accept queue is full and never drained, so a new
// connection's handshake is never completed: the connect time-out's case.
class UnansweredPort {
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;
    int port() const { return port_; }

private:
    int listenFd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

}  // namespace httptest
