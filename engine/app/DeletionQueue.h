// Display objects whose deletion waits for the end of a frame step.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class DisplayObject;

// A panel closed from inside its own touch handler (or its own callback)
// must not be deleted while that code is still running: it is handed here
// instead, and the frame loop drains the queue after the touch, clock and
// HTTP steps. Deleting one object may queue others; drain() deletes those too.
class DeletionQueue {
public:
    DeletionQueue() = default;
    ~DeletionQueue();
    DeletionQueue(const DeletionQueue&) = delete;
    DeletionQueue& operator=(const DeletionQueue&) = delete;

    // Takes it off the display list now; deletes it at the next drain.
    void defer(std::unique_ptr<DisplayObject> object);
    void drain();
    int size() const { return static_cast<int>(queue_.size()); }

private:
    std::vector<std::unique_ptr<DisplayObject>> queue_;
};

}  // namespace engine
