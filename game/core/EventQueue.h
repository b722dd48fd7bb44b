// Events a component raises in the middle of a change, held until the change is over and then delivered in order.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "game/core/Callback.h"

namespace quiblo {

// The board and the timer change a lot of state per call (a clear removes
// tiles, scores, drops layers, redraws). Their owner's handlers may do
// anything, including replacing the board's whole stack, so no handler runs
// while a change is half done: every public call opens a Delivery, events
// posted inside it wait in a queue, and the outermost Delivery hands them
// out, in the order they were posted, when it ends. Events that a handler's
// own calls post join the end of the same queue. A handler that destroys the
// component ends the delivery quietly.
//
// `Event` is an enum whose values run from 0 to Count - 1.
template <class Event, std::size_t Count>
class EventQueue {
public:
    using Handler = std::function<void(const CallbackArg&)>;

    EventQueue() = default;
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    class [[nodiscard]] Delivery {
    public:
        explicit Delivery(EventQueue& q) : q_(q) { ++q_.depth_; }
        ~Delivery() {
            if (--q_.depth_ == 0) q_.deliver();
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        EventQueue& q_;
    };

    void setHandler(Event e, Handler h) { handlers_[index(e)] = std::move(h); }
    bool hasHandler(Event e) const { return static_cast<bool>(handlers_[index(e)]); }

    // Queues `e`; outside any Delivery it is handed out at once.
    void post(Event e, CallbackArg arg = std::monostate{}) {
        queue_.emplace_back(e, std::move(arg));
        if (depth_ == 0) deliver();
    }

    std::size_t pending() const { return queue_.size(); }
    // Forgets what is queued (the component is being torn down).
    void discard() { queue_.clear(); }

private:
    static std::size_t index(Event e) { return static_cast<std::size_t>(e); }

    void deliver() {
        if (delivering_) return;  // the outer loop below takes what handlers post
        delivering_ = true;
        // Ends the delivery however the loop is left, unless a handler destroyed us.
        struct Done {
            EventQueue& q;
            std::weak_ptr<bool> alive;
            ~Done() {
                if (!alive.expired()) q.delivering_ = false;
            }
        } done{*this, alive_};
        while (!queue_.empty()) {
            auto [e, arg] = std::move(queue_.front());
            queue_.pop_front();
            // A copy: the handler may replace itself.
            Handler h = handlers_[index(e)];
            if (!h) continue;
            h(arg);
            if (done.alive.expired()) return;
        }
    }

    std::array<Handler, Count> handlers_{};
    std::deque<std::pair<Event, CallbackArg>> queue_;
    int depth_ = 0;
    bool delivering_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quiblo
