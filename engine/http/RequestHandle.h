// The owning handle to an HTTP request in flight: forgets its completion when the handle goes.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class HttpClient;
using RequestId = uint64_t;

// Returned by HttpClient::post. Move-only; destroying or overwriting it
// cancels the request (its callback is never called), so an owner that keeps
// it as a member never hears an answer after it is gone. release() lets the
// request finish unowned. Outlives its client safely.
class [[nodiscard]] RequestHandle {
public:
    RequestHandle() = default;
    RequestHandle(HttpClient& client, RequestId id);
    ~RequestHandle() { cancel(); }

    RequestHandle(const RequestHandle&) = delete;
    RequestHandle& operator=(const RequestHandle&) = delete;
    RequestHandle(RequestHandle&& other) noexcept;
    RequestHandle& operator=(RequestHandle&& other) noexcept;

    RequestId id() const { return id_; }
    // Posted and not yet delivered nor cancelled.
    bool isPending() const;
    explicit operator bool() const { return isPending(); }
    void cancel();
    // Lets the request finish and call back with nobody holding it; returns its id.
    RequestId release();

private:
    HttpClient* client_ = nullptr;
    std::weak_ptr<const void> clientLife_;
    RequestId id_ = 0;
};

}  // namespace engine
