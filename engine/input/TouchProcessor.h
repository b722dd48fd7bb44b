// Turns raw began/moved/ended input at stage positions into touch events on the display list.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class DisplayObject;
class TouchEvent;

// Input is queued as it arrives and delivered once per frame by
// advanceTime. A touch that begins is given the top-most touchable object
// under it (the root's hitTest; untouchable objects are transparent; the root
// itself where nothing is hit) and keeps it until it ends. Each change is sent as one TouchEvent to the targets of the
// touches that changed and then to their ancestors (bubbling), each object at
// most once per change. Several changes of the same touch queued in one frame
// (a quick tap) are delivered as separate events, in order.
class TouchProcessor {
public:
    explicit TouchProcessor(DisplayObject* root = nullptr);

    void setRoot(DisplayObject* root);
    DisplayObject* root() const { return root_; }

    // Raw input in stage points. Ids are any integers; the mouse uses 0.
    // Stationary is not input and is ignored.
    void enqueue(int id, TouchPhase phase, Point stagePosition);
    void touchBegin(int id, float x, float y) { enqueue(id, TouchPhase::Began, {x, y}); }
    void touchMove(int id, float x, float y) { enqueue(id, TouchPhase::Moved, {x, y}); }
    void touchEnd(int id, float x, float y) { enqueue(id, TouchPhase::Ended, {x, y}); }
    // Cancels every touch where it is (focus lost, background, fullscreen
    // switch, window hidden): listeners see TouchPhase::Cancelled, never Ended,
    // so a finger resting on a button does not press it.
    void cancelAll();

    // Delivers everything queued, stamping touches with the touch clock.
    void advanceTime(double seconds);

    int activeTouchCount() const { return static_cast<int>(active_.size()); }
    const Touch* activeTouch(int id) const;
    bool hasQueuedInput() const { return !queue_.empty(); }

    // Two taps count as one double tap within this time and distance.
    double multitapTime = 0.3;
    float multitapDistance = 25.0f;

private:
    struct Pending {
        int id;
        TouchPhase phase;
        Point position;
    };
    struct Active {
        Touch touch;
        std::weak_ptr<const void> targetLife;
        bool changed = false;
    };
    struct LastTap {
        Point position;
        double time;
        int tapCount;
    };

    void processBatch(std::vector<Pending>& batch);
    void dispatch(const std::vector<int>& changedIds);
    Active* find(int id);
    int tapCountFor(Point position);

    DisplayObject* root_;
    std::weak_ptr<const void> rootLife_;
    std::deque<Pending> queue_;
    std::vector<Active> active_;
    std::vector<LastTap> lastTaps_;
    double now_ = 0.0;
};

}  // namespace engine
