// The network-free HTTP client.
#include "engine/http/NullHttpClient.h"

#include <algorithm>
#include <utility>

namespace engine {

RequestId NullHttpClient::startPost(std::string url, HttpHeaders headers, std::string body,
                                    std::function<void(const HttpResponse&)> onDone) {
    RequestId id = nextId_++;
    requests_.push_back({id, std::move(url), std::move(headers), std::move(body)});
    pending_.emplace_back(id, std::move(onDone));
    return id;
}

void NullHttpClient::deliverCompletions() {
    // A callback may post again (those wait for the next frame) or cancel a
    // request of this batch (an owner going away): each callback is taken out
    // of the list only when its turn comes.
    const size_t count = pending_.size();
    if (count == 0) return;  // the usual frame: nothing made, nothing allocated
    std::vector<RequestId> batch;
    batch.reserve(count);
    for (size_t i = 0; i < count; ++i) batch.push_back(pending_[i].first);
    const HttpResponse refused{HttpError::Refused, 0, {}, "no network in this build"};
    for (RequestId id : batch) {
        auto it = std::find_if(pending_.begin(), pending_.end(), [id](const auto& entry) { return entry.first == id; });
        if (it == pending_.end()) continue;
        auto onDone = std::move(it->second);
        pending_.erase(it);
        if (onDone) onDone(refused);
    }
}

void NullHttpClient::cancel(RequestId id) {
    std::erase_if(pending_, [id](const auto& entry) { return entry.first == id; });
}

bool NullHttpClient::isPending(RequestId id) const {
    return std::any_of(pending_.begin(), pending_.end(), [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
