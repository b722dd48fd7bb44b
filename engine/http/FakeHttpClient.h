// A scripted HTTP client for game tests: records every request, answers from a script.
#pragma once

#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/http/HttpClient.h"

namespace engine {

struct RecordedRequest {
    RequestId id = 0;
    std::string url;
    HttpHeaders headers;
    std::string body;

    // The value of the first header of that name (case-insensitive), if any.
    std::optional<std::string> header(std::string_view name) const;
};

// Requests are answered in the order they are posted by the answers scripted
// with scriptAnswer(); a request with no scripted answer stays pending until
// respond() is called. Answers reach their callbacks only in deliverCompletions(),
// as with the real client, so game code sees the same order of events.
class FakeHttpClient final : public HttpClient {
public:
    static HttpResponse answer(int status, std::string body);
    static HttpResponse failure(HttpError error);

    void scriptAnswer(HttpResponse response) { script_.push_back(std::move(response)); }
    // Finishes a pending request; false if it is unknown, cancelled or already answered.
    bool respond(RequestId id, HttpResponse response);

    const std::vector<RecordedRequest>& requests() const { return requests_; }
    const RecordedRequest* lastRequest() const { return requests_.empty() ? nullptr : &requests_.back(); }

    void deliverCompletions() override;
    void cancel(RequestId id) override;
    bool isPending(RequestId id) const override;
    int pendingCount() const { return static_cast<int>(callbacks_.size()); }

protected:
    RequestId startPost(std::string url, HttpHeaders headers, std::string body,
                        std::function<void(const HttpResponse&)> onDone) override;

private:
    RequestId nextId_ = 1;
    std::deque<HttpResponse> script_;
    std::vector<RecordedRequest> requests_;
    std::unordered_map<RequestId, std::function<void(const HttpResponse&)>> callbacks_;
    std::unordered_map<RequestId, bool> answered_;
    std::vector<std::pair<RequestId, HttpResponse>> ready_;
};

}  // namespace engine
