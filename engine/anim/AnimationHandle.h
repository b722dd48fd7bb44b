// The owning handle to one thing on the animation clock: cancels it when the handle goes.
#pragma once

#include <memory>
#include <utility>

namespace engine {

// Move-only. Destroying or overwriting a handle cancels what it holds, so an
// object that keeps its handles as members never gets a late call after it
// is gone. release() lets the thing run on with nobody holding it (a
// fire-and-forget tween of a tile, say); an OwnerScope still cancels what it
// issued when it goes. Every call on an empty handle, or one whose juggler is
// gone, does nothing. `T` is an Animatable.
template <class T>
class [[nodiscard]] AnimationHandle {
public:
    AnimationHandle() = default;
    explicit AnimationHandle(std::weak_ptr<T> object) : object_(std::move(object)) {}
    ~AnimationHandle() { cancel(); }

    AnimationHandle(const AnimationHandle&) = delete;
    AnimationHandle& operator=(const AnimationHandle&) = delete;
    AnimationHandle(AnimationHandle&& other) noexcept : object_(std::exchange(other.object_, {})) {}
    AnimationHandle& operator=(AnimationHandle&& other) noexcept {
        if (this != &other) {
            cancel();
            object_ = std::exchange(other.object_, {});
        }
        return *this;
    }

    // Still waiting or running.
    bool isActive() const {
        auto o = object_.lock();
        return o && !o->isFinished();
    }
    explicit operator bool() const { return isActive(); }
    // Stops it now: no further calls or callbacks. Safe from inside its own callback.
    void cancel() {
        if (auto o = object_.lock()) o->cancel();
        object_.reset();
    }
    // Lets it run on unowned; this handle is empty afterwards.
    void release() { object_.reset(); }
    T* get() const { return object_.lock().get(); }
    // A non-owning view, for a scope that must be able to cancel it later.
    std::weak_ptr<T> watch() const { return object_; }

protected:
    std::shared_ptr<T> lock() const { return object_.lock(); }

private:
    std::weak_ptr<T> object_;
};

}  // namespace engine
