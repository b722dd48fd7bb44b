// One owner's late work (delayed calls, repeats, frame callbacks, tweens, HTTP requests), cancelled with it.
#pragma once

#include "engine/anim/Juggler.h"
#include "engine/http/HttpClient.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DisplayObject;

// A panel, the HUD or the game controller holds one scope and schedules
// through it; when the scope goes (with its owner) everything it issued is
// cancelled, so no callback ever runs on a dead owner. Each call also hands
// back the usual owning handle: keep it to cancel one thing early (assigning
// a new one cancels the old), or release() it when the scope alone should
// own it:
//     scope_.delayCall(3.0, [this] { hideBanner(); }).release();
//     redeem_ = scope_.post(url, headers, body, [this](const HttpResponse& r) { onRedeemed(r); });
// Requests go to `http`, or to the registry's client at the time of the post
// when none is given. The scope must not outlive its juggler's owner while
// issuing, but cancelling is safe after the juggler or the client is gone.
class OwnerScope {
public:
    explicit OwnerScope(Juggler& juggler, HttpClient* http = nullptr);
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

    CallHandle delayCall(double seconds, std::function<void()> action);
    CallHandle repeatCall(double interval, std::function<void()> action, int repeatCount = 0);
    FrameCallbackHandle addFrameCallback(std::function<void(double)> callback);
    TweenRef tween(DisplayObject& target, double seconds, TweenOptions options = {});
    TweenRef tween(double seconds, TweenOptions options = {});
    RequestHandle post(std::string url, HttpHeaders headers, std::string body,
                       std::function<void(const HttpResponse&)> onDone);

    // Cancels everything issued so far; the scope stays usable.
    void cancelAll();
    // Things issued that are still waiting or running.
    int activeCount() const;

    Juggler& juggler() const { return juggler_; }

private:
    struct Request {
        HttpClient* client;
        std::weak_ptr<const void> clientLife;
        RequestId id;
        bool pending() const { return !clientLife.expired() && client->isPending(id); }
    };

    template <class Handle>
    Handle track(Handle handle);
    void prune();

    Juggler& juggler_;
    HttpClient* http_;
    std::vector<std::weak_ptr<Animatable>> animations_;
    std::vector<Request> requests_;
    size_t pruneAt_ = kFirstPrune;
    static constexpr size_t kFirstPrune = 16;
};

}  // namespace engine
