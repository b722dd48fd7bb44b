// The HTTP service: POST requests whose completions arrive on the frame thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/http/HttpResponse.h"

namespace engine {

using RequestId = uint64_t;
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// post() never blocks; the request runs elsewhere and onDone is called from
// deliverCompletions(), which the frame loop calls once per frame. Every
// request ends (success or error) within the client's time bounds.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual RequestId post(std::string url, HttpHeaders headers, std::string body,
                           std::function<void(const HttpResponse&)> onDone) = 0;

    // Calls the callbacks of every request finished since the last call.
    virtual void deliverCompletions() = 0;

    // Forgets a request: its callback is never called (for an owner that goes
    // away first). Unknown or finished ids are ignored.
    virtual void cancel(RequestId id) = 0;
};

}  // namespace engine
