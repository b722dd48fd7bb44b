// Issuing through a scope and cancelling all of it at once.
#include "engine/app/OwnerScope.h"

#include "engine/services/Services.h"

#include <algorithm>

namespace engine {

OwnerScope::OwnerScope(Juggler& juggler, HttpClient* http) : juggler_(juggler), http_(http) {}

OwnerScope::~OwnerScope() { cancelAll(); }

template <class Handle>
Handle OwnerScope::track(Handle handle) {
    if (animations_.size() + requests_.size() >= pruneAt_) prune();
    animations_.push_back(handle.watch());
    return handle;
}

// Done things are forgotten now and then, so a scope that keeps scheduling
// (a repeating banner, a hint hand) does not grow without bound.
void OwnerScope::prune() {
    std::erase_if(animations_, [](const std::weak_ptr<Animatable>& w) {
        auto a = w.lock();
        return !a || a->isFinished();
    });
    std::erase_if(requests_, [](const Request& r) { return !r.pending(); });
    pruneAt_ = std::max(kFirstPrune, 2 * (animations_.size() + requests_.size()));
}

CallHandle OwnerScope::delayCall(double seconds, std::function<void()> action) {
    return track(juggler_.delayCall(seconds, std::move(action)));
}

CallHandle OwnerScope::repeatCall(double interval, std::function<void()> action, int repeatCount) {
    return track(juggler_.repeatCall(interval, std::move(action), repeatCount));
}

FrameCallbackHandle OwnerScope::addFrameCallback(std::function<void(double)> callback) {
    return track(juggler_.addFrameCallback(std::move(callback)));
}

TweenRef OwnerScope::tween(DisplayObject& target, double seconds, TweenOptions options) {
    return track(juggler_.tween(target, seconds, std::move(options)));
}

TweenRef OwnerScope::tween(double seconds, TweenOptions options) {
    return track(juggler_.tween(seconds, std::move(options)));
}

RequestHandle OwnerScope::post(std::string url, HttpHeaders headers, std::string body,
                               std::function<void(const HttpResponse&)> onDone) {
    HttpClient& client = http_ ? *http_ : services().http();
    RequestHandle handle = client.post(std::move(url), std::move(headers), std::move(body), std::move(onDone));
    if (animations_.size() + requests_.size() >= pruneAt_) prune();
    requests_.push_back(Request{&client, client.lifetimeToken(), handle.id()});
    return handle;
}

void OwnerScope::cancelAll() {
    // Taken out first: a cancellation never calls back, but the lists stay
    // consistent even if one did schedule through this scope.
    auto animations = std::move(animations_);
    auto requests = std::move(requests_);
    animations_.clear();
    requests_.clear();
    for (const auto& w : animations) {
        if (auto a = w.lock()) a->cancel();
    }
    for (const Request& r : requests) {
        if (!r.clientLife.expired()) r.client->cancel(r.id);
    }
    pruneAt_ = kFirstPrune;
}

int OwnerScope::activeCount() const {
    const auto animations = std::count_if(animations_.begin(), animations_.end(), [](const std::weak_ptr<Animatable>& w) {
        auto a = w.lock();
        return a && !a->isFinished();
    });
    const auto requests = std::count_if(requests_.begin(), requests_.end(), [](const Request& r) { return r.pending(); });
    return static_cast<int>(animations + requests);
}

}  // namespace engine
