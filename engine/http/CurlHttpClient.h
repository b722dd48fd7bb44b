// The desktop HTTP client: libcurl on one worker thread, completions on the frame thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/http/HttpClient.h"

namespace engine {

// Limits every request is held to; libcurl's own defaults would wait for ever.
struct HttpBounds {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{10000};
    long lowSpeedBytesPerSecond = 64;           // slower than this ...
    std::chrono::seconds lowSpeedTime{4};       // ... for this long aborts the request
    std::size_t maxBodyBytes = 64 * 1024;       // longer answers are cut off as TooLarge
};

// One worker thread owns the curl multi handle and every easy handle. post()
// and cancel() hand work over under a lock the worker holds only to swap a few
// vectors (never across a curl call); deliverCompletions() merely try-locks and
// leaves results for the next frame if the lock is taken. So the frame thread
// never waits on the worker or the network. Redirects are not followed, TLS
// peers and host names are always verified, and destruction aborts whatever is
// in flight without calling back.
class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpBounds bounds = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void deliverCompletions() override;
    void cancel(RequestId id) override;
    bool isPending(RequestId id) const override;
    int pendingCount() const { return static_cast<int>(callbacks_.size()); }

    const HttpBounds& bounds() const { return bounds_; }

protected:
    RequestId startPost(std::string url, HttpHeaders headers, std::string body,
                        std::function<void(const HttpResponse&)> onDone) override;

private:
    struct Worker;

    HttpBounds bounds_;
    std::unique_ptr<Worker> worker_;
    RequestId nextId_ = 1;
    // Frame-thread side only: callbacks never travel to the worker.
    std::unordered_map<RequestId, std::function<void(const HttpResponse&)>> callbacks_;
};

}  // namespace engine
