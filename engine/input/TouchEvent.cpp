// Filtering the touches of an event by target and phase.
#include "engine/input/TouchEvent.h"

#include "engine/display/Container.h"
#include "engine/display/DisplayObject.h"

namespace engine {

// The two lists are matched by index: targetLives[i] must be the life token of touches[i].target.
TouchEvent::TouchEvent(std::vector<Touch> touches, std::vector<std::weak_ptr<const void>> targetLives)
    : touches_(std::move(touches)), lives_(std::move(targetLives)) {}

// Climbs the parent chain from the object itself, so it reads the object and must only be given a
// live one or null.
bool TouchEvent::isInside(const DisplayObject* object, const DisplayObject& ancestor) {
    for (const DisplayObject* o = object; o; o = o->parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

// A touch without a token at its index counts as alive, so its target must outlive the event's
// use.
bool TouchEvent::targetAlive(size_t index) const {
    // A listener may have destroyed a touched object; its pointer is then never followed.
    return index >= lives_.size() || !lives_[index].expired();
}

std::vector<Touch> TouchEvent::getTouches(const DisplayObject& target, std::optional<TouchPhase> phase) const {
    std::vector<Touch> out;
    for (size_t i = 0; i < touches_.size(); ++i) {
        const Touch& t = touches_[i];
        if (phase && t.phase != *phase) continue;
        // The order matters: isInside() follows the target pointer, so the life check has to come
        // first.
        if (!targetAlive(i) || !isInside(t.target, target)) continue;
        out.push_back(t);
    }
    return out;
}

// Applies the same filters as getTouches() but stops at the first match. The pointer leads into
// touches_, so it must not be kept beyond the event.
const Touch* TouchEvent::getTouch(const DisplayObject& target, std::optional<TouchPhase> phase) const {
    for (size_t i = 0; i < touches_.size(); ++i) {
        const Touch& t = touches_[i];
        if (phase && t.phase != *phase) continue;
        if (!targetAlive(i) || !isInside(t.target, target)) continue;
        return &t;
    }
    return nullptr;
}

}  // namespace engine
