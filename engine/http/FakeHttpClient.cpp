// The scripted HTTP client used by game tests.
#include "engine/http/FakeHttpClient.h"

#include <cctype>

#include "engine/core/Log.h"

namespace engine {

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() != name.size()) continue;
        bool same = true;
        // Equal sizes are already established, so one index serves both strings. The cast matters
        // because std::tolower is undefined for a negative char other than EOF.
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return value;
    }
    return std::nullopt;
}

HttpResponse FakeHttpClient::answer(int status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpResponse FakeHttpClient::failure(HttpError error) {
    HttpResponse r;
    r.error = error;
    r.message = toString(error);
    return r;
}

// Stores the request and its callback first, then uses up one scripted answer if there is one.
// That answer is only queued by respond(), so onDone never runs inside post().
RequestId FakeHttpClient::startPost(std::string url, HttpHeaders headers, std::string body,
                                    std::function<void(const HttpResponse&)> onDone) {
    const RequestId id = nextId_++;
    requests_.push_back({id, std::move(url), std::move(headers), std::move(body)});
    callbacks_[id] = std::move(onDone);
    answered_[id] = false;
    if (!script_.empty()) {
        respond(id, std::move(script_.front()));
        script_.pop_front();
    }
    return id;
}

// Accepts one answer per id. The answered_ flag catches a second answer queued before delivery,
// while the callbacks_ lookup catches a cancelled request, whose answered_ entry remains.
bool FakeHttpClient::respond(RequestId id, HttpResponse response) {
    auto it = answered_.find(id);
    if (it == answered_.end() || it->second || !callbacks_.count(id)) return false;
    it->second = true;
    ready_.emplace_back(id, std::move(response));
    return true;
}

// An answer already queued stays in ready_; deliverCompletions() drops it when it finds no
// callback for the id.
void FakeHttpClient::cancel(RequestId id) { callbacks_.erase(id); }

bool FakeHttpClient::isPending(RequestId id) const { return callbacks_.count(id) != 0; }

void FakeHttpClient::deliverCompletions() {
    // Answers made ready by a callback wait for the next frame, as with the real client.
    auto batch = std::move(ready_);
    ready_.clear();
    for (auto& [id, response] : batch) {
        // Looked up afresh for each answer, because an earlier callback in this batch may have
        // cancelled this request.
        auto it = callbacks_.find(id);
        if (it == callbacks_.end()) continue;
        auto callback = std::move(it->second);
        // Erased before the call, so the request no longer counts as pending inside its own
        // callback, and the callback can post or cancel without disturbing the function being run.
        callbacks_.erase(it);
        if (!callback) continue;
        try {
            callback(response);
        } catch (...) {
            log("http: a completion handler threw");
        }
    }
}

}  // namespace engine
