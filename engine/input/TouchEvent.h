// The event a touch listener receives: every current touch, and who is listening.
#pragma once

#include "engine/input/Touch.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class DisplayObject;

// One event per change of the touches, sent to each touched object and its
// ancestors in turn (each object at most once). It carries every touch that is
// down, so a handler asks for the touches of its own target and phase:
//   for (const Touch& t : event.getTouches(*this, TouchPhase::Moved)) ...
class TouchEvent {
public:
    TouchEvent() = default;
    TouchEvent(std::vector<Touch> touches, std::vector<std::weak_ptr<const void>> targetLives);

    // Touches whose target is `target` or inside it, optionally of one phase.
    std::vector<Touch> getTouches(const DisplayObject& target, std::optional<TouchPhase> phase = std::nullopt) const;
    const Touch* getTouch(const DisplayObject& target, std::optional<TouchPhase> phase = std::nullopt) const;
    // Whether any touch involves `target` (began on it or inside it).
    bool interactsWith(const DisplayObject& target) const { return getTouch(target) != nullptr; }
    const std::vector<Touch>& touches() const { return touches_; }

    // The object whose listener is running now, and the object the event started at.
    DisplayObject* currentTarget = nullptr;
    DisplayObject* target = nullptr;

    // Parents of the current object are not told about this change.
    void stopPropagation() { stopped_ = true; }
    bool propagationStopped() const { return stopped_; }
    void resetPropagation() { stopped_ = false; }

    // True when `object` is `ancestor` or below it; null never is.
    static bool isInside(const DisplayObject* object, const DisplayObject& ancestor);

private:
    bool targetAlive(size_t index) const;

    std::vector<Touch> touches_;
    std::vector<std::weak_ptr<const void>> lives_;
    bool stopped_ = false;
};

}  // namespace engine
