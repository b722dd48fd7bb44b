// Delayed and repeating calls, with catch-up over long frames.
#include "engine/anim/DelayedCall.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kTimeEpsilon = 1e-9;
constexpr int kMaxCallsPerAdvance = 1000;

}  // namespace

DelayedCall::DelayedCall(double delay, std::function<void()> action, int repeatCount)
    : delay_(std::isfinite(delay) && delay > 0 ? delay : 0.0), repeatCount_(std::max(repeatCount, 0)), action_(std::move(action)) {}

void DelayedCall::advanceTime(double seconds) {
    if (isFinished() || !(seconds >= 0)) return;
    currentTime_ += seconds;
    for (int calls = 0; !isFinished() && currentTime_ >= delay_ - kTimeEpsilon; ++calls) {
        if (calls == kMaxCallsPerAdvance || (calls > 0 && delay_ <= kTimeEpsilon)) {
            currentTime_ = 0.0;  // do not replay a long stall call by call
            break;
        }
        currentTime_ = std::max(currentTime_ - delay_, 0.0);
        const bool last = repeatCount_ == 1;
        if (repeatCount_ > 1) --repeatCount_;
        if (last) markFinished();  // before the call, so it may schedule anew
        // Called in place: whoever steps this call keeps it alive while the
        // action runs, and cancelling only marks it finished.
        if (action_) action_();
    }
}

}  // namespace engine
