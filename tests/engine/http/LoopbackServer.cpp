// The scripted loopback HTTP server behind the HTTP client tests.
#include "tests/engine/http/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace httptest {
namespace {

// Serves scripted HTTP over loopback sockets. An acceptor thread polls the listener and starts one
// thread per connection, which reads a single request, records it, runs the handler routed for its
// path or answers 404, and closes the socket. The threads share the routes and the received list
// under one mutex. Shutdown sets a flag that the loops look at between 50 ms polls and signals
// sleeping handlers, so the destructor can join them. A separate class holds a port whose queue is
// filled on purpose.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Port 0 lets the kernel pick a free port, so callers read the real one back with getsockname.
sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

}  // namespace

std::string ReceivedRequest::header(std::string_view lowerName) const {
    // Names are lower-cased on parsing, so the argument must be lower case too. The first of
    // several equal headers wins, and a missing header looks the same as an empty one.
    for (const auto& [k, v] : headers)
        if (k == lowerName) return v;
    return {};
}

bool Connection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        if (server_.stopping()) return false;
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, 50) <= 0) continue;  // re-checks stopping every 50 ms
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // could end the whole test process.
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        // The kernel may take just part of the bytes, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool Connection::pause(std::chrono::milliseconds time) {
    std::unique_lock lock(server_.mutex_);
    // wait_for returns the predicate's value, true when stopping, hence the negation: true here
    // means the full time passed. The predicate also covers spurious wake-ups and a stop that came
    // before the wait.
    return !server_.stopSignal_.wait_for(lock, time, [&] { return server_.stopping(); });
}

LoopbackServer::LoopbackServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a = loopback(0);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 64) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t len = sizeof a;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, because the thread uses the listening socket at once.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    {
        // Setting the flag under the mutex keeps it from falling between a pause() checking its
        // predicate and going to sleep, where the notification would be missed. The lock is
        // released before the joins because serving threads take it too.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    // The acceptor is what appends to connections_, so once it has ended the vector can be walked
    // without the lock.
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listenFd_);
}

void LoopbackServer::route(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    // A second call for the same path replaces the handler; a request that already looked it up
    // keeps its own copy.
    routes_[path] = std::move(handler);
}

std::string LoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<ReceivedRequest> LoopbackServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

int LoopbackServer::hits(std::string_view path) const {
    std::lock_guard lock(mutex_);
    // The comparison is exact, and a recorded path includes any query string.
    return static_cast<int>(std::count_if(received_.begin(), received_.end(),
                                          [&](const ReceivedRequest& r) { return r.path == path; }));
}

Handler LoopbackServer::respond(int status, std::string body, std::string extraHeaders) {
    return [status, body = std::move(body), extraHeaders = std::move(extraHeaders)](Connection& c) {
        // Each line in extraHeaders must bring its own "\r\n", because the blank line that ends
        // the head follows directly.
        c.send("HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
    };
}

int LoopbackServer::closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);  // bound but never listening: connects are refused
    return ntohs(a.sin_port);
}

void LoopbackServer::acceptLoop() {
    while (!stopping()) {
        pollfd p{listenFd_, POLLIN, 0};
        // Polling with a time limit lets the loop notice a stop; a bare accept() would block until
        // another client came.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd) {
    Connection c(*this, fd);
    std::string data;
    // Reads the request head and body, for at most five seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    size_t headEnd = std::string::npos;
    size_t need = 0;
    char buf[4096];
    while (!stopping() && std::chrono::steady_clock::now() < giveUp) {
        // With the head ending at 60 and a Content-Length of 11, the request is complete at 60 + 4
        // + 11 = 75 bytes.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + need) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        data.append(buf, static_cast<size_t>(n));
        if (data[0] == '\x16') {
            // A TLS handshake on this plain-text port: answer in plain text, as a
            // misconfigured server would, so the client's handshake fails at once.
            c.send("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
            break;
        }
        // The search covers the whole buffer, since the blank line may be split across two reads.
        // Once found, headEnd is set and the head is not parsed again.
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            size_t lineEnd = data.find("\r\n");
            std::string first = data.substr(0, lineEnd);
            // For "POST /a HTTP/1.1", s1 is 4 and s2 is 7, so the path is the 2 characters from
            // index 5.
            size_t s1 = first.find(' '), s2 = first.find(' ', s1 + 1);
            c.request_.method = first.substr(0, s1);
            c.request_.path = first.substr(s1 + 1, s2 - s1 - 1);
            size_t pos = lineEnd + 2;
            // The last header's line break is the one at headEnd, so pos then becomes headEnd + 2
            // and the loop stops.
            while (pos < headEnd) {
                size_t e = data.find("\r\n", pos);
                std::string line = data.substr(pos, e - pos);
                size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    std::string value = line.substr(colon + 1);
                    value.erase(0, value.find_first_not_of(' '));
                    c.request_.headers.emplace_back(lower(line.substr(0, colon)), value);
                }
                pos = e + 2;
            }
            std::string length = c.request_.header("content-length");
            need = length.empty() ? 0 : std::strtoul(length.c_str(), nullptr, 10);
        }
    }
    // A time-out or early close after the head still gets here, with whatever part of the body
    // arrived. Without a full head nothing is recorded or routed.
    if (headEnd != std::string::npos) {
        c.request_.body = data.substr(headEnd + 4, need);
        Handler handler;
        {
            // The handler is copied under the lock but runs outside it, because pause() takes the
            // same mutex and would deadlock. Recording comes before the answer, so a client that
            // has its reply can already be found in received().
            std::lock_guard lock(mutex_);
            received_.push_back(c.request_);
            auto it = routes_.find(c.request_.path);
            if (it != routes_.end()) handler = it->second;
        }
        if (handler)
            handler(c);
        else
            respond(404, "")(c);
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

UnansweredPort::UnansweredPort() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 0) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t len = sizeof a;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Fill the queue (backlog 0 still takes one or two) with connections nobody accepts.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a blocking connect would hang the constructor once the queue is
        // full.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers_.push_back(fd);
    }
    // Let the fillers' handshakes settle into the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

UnansweredPort::~UnansweredPort() {
    for (int fd : fillers_) ::close(fd);
    ::close(listenFd_);
}

}  // namespace httptest
