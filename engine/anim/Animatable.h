// The one interface the juggler advances: tweens, delayed calls, frame callbacks.
#pragma once

namespace engine {

// Something that moves on with the animation clock. Once finished (done or
// cancelled) the juggler drops it and never advances it again.
class Animatable {
public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
    bool isFinished() const { return finished_; }
    // Stops it for good; safe to call from any callback, also its own.
    void cancel() { finished_ = true; }

protected:
    void markFinished() { finished_ = true; }

private:
    bool finished_ = false;
};

}  // namespace engine
