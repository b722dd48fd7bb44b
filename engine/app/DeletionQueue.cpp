// Deferred deletion of display objects.
#include "engine/app/DeletionQueue.h"

#include "engine/display/DisplayObject.h"

#include <utility>

namespace engine {

DeletionQueue::~DeletionQueue() { drain(); }

void DeletionQueue::defer(std::unique_ptr<DisplayObject> object) {
    if (!object) return;
    object->removeFromParent();
    queue_.push_back(std::move(object));
}

void DeletionQueue::drain() {
    while (!queue_.empty()) {
        // Destructors may defer more; they land in the fresh queue.
        auto batch = std::exchange(queue_, {});
        batch.clear();
    }
}

}  // namespace engine
