// Cancelling a request through its handle, safely after the client is gone.
#include "engine/http/RequestHandle.h"

#include "engine/http/HttpClient.h"

#include <utility>

namespace engine {

RequestHandle::RequestHandle(HttpClient& client, RequestId id)
    : client_(&client), clientLife_(client.lifetimeToken()), id_(id) {}

// Leaves the source empty, so its destructor has nothing to cancel.
RequestHandle::RequestHandle(RequestHandle&& other) noexcept
    : client_(std::exchange(other.client_, nullptr)),
      clientLife_(std::exchange(other.clientLife_, {})),
      id_(std::exchange(other.id_, 0)) {}

RequestHandle& RequestHandle::operator=(RequestHandle&& other) noexcept {
    if (this != &other) {
        // The old request must be cancelled before its id is overwritten. Without the self check
        // above, self-assignment would cancel the handle's own request.
        cancel();
        client_ = std::exchange(other.client_, nullptr);
        clientLife_ = std::exchange(other.clientLife_, {});
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

bool RequestHandle::isPending() const { return client_ && !clientLife_.expired() && client_->isPending(id_); }

void RequestHandle::cancel() {
    // The token is tested before client_ is used, since the raw pointer dangles once the client is
    // destroyed.
    if (client_ && !clientLife_.expired()) client_->cancel(id_);
    release();
}

// Only forgets the request and does not tell the client; an empty handle returns 0.
RequestId RequestHandle::release() {
    client_ = nullptr;
    clientLife_.reset();
    return std::exchange(id_, 0);
}

}  // namespace engine
