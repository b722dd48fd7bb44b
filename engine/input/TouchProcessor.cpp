// Touch delivery: batching, hit tests, fixed targets, bubbling, tap counting.
#include "engine/input/TouchProcessor.h"

#include "engine/display/Container.h"
#include "engine/display/DisplayObject.h"
#include "engine/input/TouchEvent.h"

#include <algorithm>
#include <cmath>

namespace engine {

TouchProcessor::TouchProcessor(DisplayObject* root) { setRoot(root); }

void TouchProcessor::setRoot(DisplayObject* root) {
    root_ = root;
    rootLife_ = root ? root->lifetimeToken() : std::weak_ptr<const void>();
}

void TouchProcessor::enqueue(int id, TouchPhase phase, Point stagePosition) {
    if (phase == TouchPhase::Stationary) return;
    if (phase == TouchPhase::Moved) {
        // Many mouse motions in one frame become one move: the last entry of
        // this id is updated when it is a move too.
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
            if (it->id != id) continue;
            if (it->phase == TouchPhase::Moved) {
                it->position = stagePosition;
                return;
            }
            break;
        }
    }
    queue_.push_back(Pending{id, phase, stagePosition});
}

void TouchProcessor::cancelAll() {
    // Touches still waiting to begin are cancelled too, after they began.
    std::vector<std::pair<int, Point>> open;
    for (const Active& a : active_) open.emplace_back(a.touch.id, a.touch.global);
    for (const Pending& p : queue_) {
        auto it = std::find_if(open.begin(), open.end(), [&](const auto& o) { return o.first == p.id; });
        if (isTouchOver(p.phase)) {
            if (it != open.end()) open.erase(it);
        } else if (it == open.end()) {
            open.emplace_back(p.id, p.position);
        } else {
            it->second = p.position;
        }
    }
    for (const auto& [id, position] : open) enqueue(id, TouchPhase::Cancelled, position);
}

const Touch* TouchProcessor::activeTouch(int id) const {
    for (const Active& a : active_) {
        if (a.touch.id == id) return &a.touch;
    }
    return nullptr;
}

TouchProcessor::Active* TouchProcessor::find(int id) {
    for (Active& a : active_) {
        if (a.touch.id == id) return &a;
    }
    return nullptr;
}

void TouchProcessor::advanceTime(double seconds) {
    if (seconds > 0) now_ += seconds;
    // A batch takes queued input up to the first repeat of a touch id, so one
    // event never shows the same touch twice.
    while (!queue_.empty()) {
        std::vector<Pending> batch;
        while (!queue_.empty()) {
            const Pending& next = queue_.front();
            if (std::any_of(batch.begin(), batch.end(), [&](const Pending& p) { return p.id == next.id; })) break;
            batch.push_back(next);
            queue_.pop_front();
        }
        processBatch(batch);
    }
}

int TouchProcessor::tapCountFor(Point position) {
    std::erase_if(lastTaps_, [&](const LastTap& t) { return now_ - t.time > multitapTime; });
    for (auto it = lastTaps_.begin(); it != lastTaps_.end(); ++it) {
        if (std::hypot(it->position.x - position.x, it->position.y - position.y) <= multitapDistance) {
            const int count = it->tapCount + 1;
            lastTaps_.erase(it);
            return count;
        }
    }
    return 1;
}

void TouchProcessor::processBatch(std::vector<Pending>& batch) {
    for (Active& a : active_) {
        // Touches that do not change in this batch rest where they are.
        a.touch.previousGlobal = a.touch.global;
        a.touch.phase = TouchPhase::Stationary;
        a.changed = false;
    }
    std::vector<int> changed;
    for (const Pending& p : batch) {
        Active* a = find(p.id);
        switch (p.phase) {
        case TouchPhase::Began: {
            if (a) {
                // A begin for a touch that never ended (a lost release): where it
                // lifted is unknown, so the old touch is cancelled, not ended,
                // and the new one begins in the next batch.
                queue_.push_front(p);
                a->touch.phase = TouchPhase::Cancelled;
                a->changed = true;
                changed.push_back(p.id);
                break;
            }
            Active fresh;
            fresh.touch.id = p.id;
            fresh.touch.phase = TouchPhase::Began;
            fresh.touch.global = fresh.touch.previousGlobal = p.position;
            fresh.touch.timestamp = now_;
            fresh.touch.tapCount = tapCountFor(p.position);
            if (root_ && !rootLife_.expired()) {
                DisplayObject* hit = root_->hitTest(root_->globalToLocal(p.position));
                // Outside the stage area (margins, a synthetic finger past the
                // edge) the touch still belongs to the root.
                if (!hit && root_->visible() && root_->touchable()) hit = root_;
                fresh.touch.target = hit;
                if (hit) fresh.targetLife = hit->lifetimeToken();
            }
            fresh.changed = true;
            active_.push_back(std::move(fresh));
            changed.push_back(p.id);
            break;
        }
        case TouchPhase::Moved:
            if (!a || a->touch.global == p.position) break;  // unknown touch, or no movement
            a->touch.global = p.position;
            a->touch.phase = TouchPhase::Moved;
            a->touch.timestamp = now_;
            a->changed = true;
            changed.push_back(p.id);
            break;
        case TouchPhase::Stationary:
            break;  // not input: a resting finger only shows beside a changing one
        case TouchPhase::Cancelled:
            if (!a) break;
            // Where the app last saw it; no tap is counted.
            a->touch.phase = TouchPhase::Cancelled;
            a->touch.timestamp = now_;
            a->changed = true;
            changed.push_back(p.id);
            break;
        case TouchPhase::Ended:
            if (!a) break;
            a->touch.global = p.position;
            a->touch.phase = TouchPhase::Ended;
            a->touch.timestamp = now_;
            a->changed = true;
            changed.push_back(p.id);
            lastTaps_.push_back(LastTap{p.position, now_, a->touch.tapCount});
            break;
        }
    }
    if (!changed.empty()) dispatch(changed);
    std::erase_if(active_, [](const Active& a) { return isTouchOver(a.touch.phase); });
}

void TouchProcessor::dispatch(const std::vector<int>& changedIds) {
    std::vector<Touch> touches;
    std::vector<std::weak_ptr<const void>> lives;
    for (Active& a : active_) {
        if (a.touch.target && a.targetLife.expired()) a.touch.target = nullptr;
        touches.push_back(a.touch);
        lives.push_back(a.targetLife);
    }
    TouchEvent event(std::move(touches), std::move(lives));

    // The chains are taken before any listener runs, so a listener that moves
    // or removes objects changes what the next change sees, not this one.
    struct Link {
        DisplayObject* object;
        std::weak_ptr<const void> life;
    };
    std::vector<std::vector<Link>> chains;
    for (int id : changedIds) {
        const Active* a = find(id);
        if (!a || !a->touch.target) continue;
        std::vector<Link> chain;
        for (DisplayObject* o = a->touch.target; o; o = o->parent()) chain.push_back({o, o->lifetimeToken()});
        chains.push_back(std::move(chain));
    }
    std::vector<const DisplayObject*> visited;
    for (const auto& chain : chains) {
        event.target = chain.front().object;
        event.resetPropagation();
        for (const Link& link : chain) {
            // Destroyed by an earlier listener: skip it; its ancestors were
            // taken up front and are checked one by one.
            if (link.life.expired()) continue;
            if (std::find(visited.begin(), visited.end(), link.object) != visited.end()) continue;
            visited.push_back(link.object);
            event.currentTarget = link.object;
            link.object->dispatchTouch(event);
            if (event.propagationStopped()) break;
        }
    }
    event.currentTarget = nullptr;
}

}  // namespace engine
