// An HTTP client that never touches the network: every request fails as refused on the next delivery.
#pragma once

#include <functional>
#include <vector>

#include "engine/http/HttpClient.h"

namespace engine {

// The stand-in behind the registry when no network is wanted; it records
// what was posted so a test can see a request was made.
class NullHttpClient : public HttpClient {
public:
    struct Request {
        RequestId id = 0;
        std::string url;
        HttpHeaders headers;
        std::string body;
    };

    void deliverCompletions() override;
    void cancel(RequestId id) override;
    bool isPending(RequestId id) const override;

    const std::vector<Request>& requests() const { return requests_; }

protected:
    RequestId startPost(std::string url, HttpHeaders headers, std::string body,
                        std::function<void(const HttpResponse&)> onDone) override;

private:
    RequestId nextId_ = 1;
    std::vector<Request> requests_;
    std::vector<std::pair<RequestId, std::function<void(const HttpResponse&)>>> pending_;
};

}  // namespace engine
