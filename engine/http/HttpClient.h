// The HTTP service: POST requests whose completions arrive on the frame thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/http/HttpResponse.h"
#include "engine/http/RequestHandle.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// post() never blocks; the request runs elsewhere and onDone is called from
// deliverCompletions(), which the frame loop calls once per frame. Every
// request ends (success or error) within the client's time bounds. The
// handle post() returns cancels the request when it goes (release() to let
// it finish unowned); an OwnerScope posts for an owner and cancels with it.
// A callback may cancel any request, its own included, or post new ones:
// those are answered in a later delivery.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    RequestHandle post(std::string url, HttpHeaders headers, std::string body,
                       std::function<void(const HttpResponse&)> onDone) {
        return RequestHandle(*this, startPost(std::move(url), std::move(headers), std::move(body), std::move(onDone)));
    }

    // Calls the callbacks of every request finished since the last call.
    virtual void deliverCompletions() = 0;

    // Forgets a request: its callback is never called (for an owner that goes
    // away first). Unknown or finished ids are ignored.
    virtual void cancel(RequestId id) = 0;
    // Posted, and its callback neither called nor cancelled yet.
    virtual bool isPending(RequestId id) const = 0;

    // Expires when the client is destroyed, so handles never call a dead one.
    std::weak_ptr<const void> lifetimeToken() const { return life_; }

protected:
    // Starts the request and returns its id (never 0).
    virtual RequestId startPost(std::string url, HttpHeaders headers, std::string body,
                                std::function<void(const HttpResponse&)> onDone) = 0;

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace engine
