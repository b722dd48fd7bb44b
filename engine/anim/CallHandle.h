// A handle to a pending delayed or repeating call, used to cancel it.
#pragma once

#include "engine/anim/DelayedCall.h"

#include <memory>

namespace engine {

// Empty by default. Cancelling a call that already ran (or whose juggler is
// gone) does nothing.
class CallHandle {
public:
    CallHandle() = default;
    explicit CallHandle(std::weak_ptr<DelayedCall> call) : call_(std::move(call)) {}

    bool isActive() const {
        auto c = call_.lock();
        return c && !c->isFinished();
    }
    explicit operator bool() const { return isActive(); }
    void cancel() {
        if (auto c = call_.lock()) c->cancel();
        call_.reset();
    }
    const DelayedCall* get() const { return call_.lock().get(); }

private:
    std::weak_ptr<DelayedCall> call_;
};

}  // namespace engine
