// The network-free HTTP client.
#include "engine/http/NullHttpClient.h"

#include <utility>

namespace engine {

RequestId NullHttpClient::post(std::string url, HttpHeaders headers, std::string body,
                               std::function<void(const HttpResponse&)> onDone) {
    RequestId id = nextId_++;
    requests_.push_back({id, std::move(url), std::move(headers), std::move(body)});
    pending_.emplace_back(id, std::move(onDone));
    return id;
}

void NullHttpClient::deliverCompletions() {
    // A callback may post again; those wait for the next frame.
    auto ready = std::exchange(pending_, {});
    HttpResponse refused{HttpError::Refused, 0, {}, "no network in this build"};
    for (auto& [id, onDone] : ready) {
        if (onDone) onDone(refused);
    }
}

void NullHttpClient::cancel(RequestId id) {
    std::erase_if(pending_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
