// Opening, closing and queueing panels; the overlays follow what is on screen.
#include "engine/ui/PanelStack.h"

#include "engine/app/DeletionQueue.h"
#include "engine/core/Log.h"
#include "engine/input/TouchEvent.h"

#include <algorithm>

namespace engine {

// Each overlay goes into a root that is still empty, so it becomes the first child, and panels
// added later lie above it. It starts hidden with no size; the setOverlayArea call at the end
// sizes both.
PanelStack::PanelStack(DeletionQueue& deletions, Rect area) : deletions_(deletions) {
    for (Layer* l : {&menus_, &alerts_}) {
        l->root.name = l == &menus_ ? "menus" : "alerts";
        auto overlay = std::make_unique<Quad>(0.0f, 0.0f, Color::rgb(0x000000));
        overlay->name = "overlay";
        overlay->setVisible(false);
        // Swallowed: the touch is nobody else's business, not even the scene's.
        overlay->addTouchListener([](TouchEvent& e) { e.stopPropagation(); });
        l->overlay = &l->root.addOwnedChild(std::move(overlay));
    }
    setOverlayArea(area);
}

// Open panels go with the stack; the overlays with their roots.
PanelStack::~PanelStack() = default;

void PanelStack::setOverlayArea(Rect area) {
    for (Layer* l : {&menus_, &alerts_}) {
        l->overlay->setPosition(area.x, area.y);
        l->overlay->setSize(area.width, area.height);
    }
}

DisplayObject& PanelStack::open(const std::string& type, std::unique_ptr<DisplayObject> panel, PanelFamily family) {
    // One panel per type: a second showing replaces the first.
    if (auto it = open_.find(type); it != open_.end()) {
        // The old panel is handed to the deletion queue instead of being destroyed here, because
        // this call may come from one of that panel's own handlers.
        deletions_.defer(std::move(it->second.panel));
        open_.erase(it);
    }
    // The root only gets a reference; the entry stored next holds the ownership. Moving the
    // unique_ptr does not move the panel, so `shown` stays valid. The panel must not be null,
    // which is why the alert paths test what a builder returns first.
    DisplayObject& shown = layer(family).root.addChild(*panel);
    open_[type] = Entry{std::move(panel), family};
    // Both layers are refreshed, since a replacement can change family: an alert type reopened as
    // a menu may leave no alert on screen.
    refreshOverlays();
    return shown;
}

// The lookup goes by type alone and does not compare the family; `notFound` only chooses the
// logged text.
bool PanelStack::close(const std::string& type, const char* notFound) {
    auto it = open_.find(type);
    const bool found = it != open_.end();
    if (found) {
        deletions_.defer(std::move(it->second.panel));
        open_.erase(it);
    } else {
        log(notFound);
    }
    refreshOverlays();
    return found;
}

DisplayObject& PanelStack::showMenu(const std::string& type, std::unique_ptr<DisplayObject> panel) {
    return open(type, std::move(panel), PanelFamily::Menu);
}

bool PanelStack::hideMenu(const std::string& type) { return close(type, "menu not found"); }

void PanelStack::showAlert(const std::string& type, Factory build) {
    if (isAlertActive()) {
        // The builder is kept, not run, so the alert is made from the data of the moment it is
        // shown. Types are not compared, so one type can wait twice.
        queue_.push_back(Queued{type, std::move(build)});
        return;
    }
    if (auto panel = build ? build() : nullptr) open(type, std::move(panel), PanelFamily::Alert);
}

DisplayObject& PanelStack::showAlertQueued(const std::string& type, std::unique_ptr<DisplayObject> panel) {
    return open(type, std::move(panel), PanelFamily::Alert);
}

bool PanelStack::hideAlert(const std::string& type) {
    const bool found = hideAlertQueued(type);
    // Runs even when nothing was closed, and the result tells only about the close.
    showNextQueued();
    return found;
}

bool PanelStack::hideAlertQueued(const std::string& type) { return close(type, "alert not found"); }

void PanelStack::hideAllAlerts() {
    // The types are copied first because each close erases from open_, which must not happen while
    // the loop walks it.
    std::vector<std::string> alerts;
    for (const auto& [type, entry] : open_) {
        if (entry.family == PanelFamily::Alert) alerts.push_back(type);
    }
    for (const std::string& type : alerts) hideAlertQueued(type);
    refreshOverlays();
}

// A queued call whose builder makes nothing (the data went stale) must not
// hold up the ones behind it.
void PanelStack::showNextQueued() {
    while (!queue_.empty()) {
        // The call is taken off the queue before its builder runs, so a builder that changes the
        // queue cannot disturb it. With three waiting and the first making nothing, the second
        // opens and the third keeps waiting.
        Queued next = std::move(queue_.front());
        queue_.pop_front();
        if (auto panel = next.build ? next.build() : nullptr) {
            open(next.type, std::move(panel), PanelFamily::Alert);
            return;
        }
    }
}

// Visibility is counted from open_, so this has to run after open_ has changed.
void PanelStack::refreshOverlays() {
    menus_.overlay->setVisible(isMenuActive());
    alerts_.overlay->setVisible(isAlertActive());
}

int PanelStack::count(PanelFamily family) const {
    return static_cast<int>(std::count_if(open_.begin(), open_.end(),
                                          [family](const auto& e) { return e.second.family == family; }));
}

DisplayObject* PanelStack::find(const std::string& type) const {
    auto it = open_.find(type);
    return it == open_.end() ? nullptr : it->second.panel.get();
}

bool PanelStack::isAlert(const std::string& type) const {
    auto it = open_.find(type);
    return it != open_.end() && it->second.family == PanelFamily::Alert;
}

std::vector<std::string> PanelStack::queuedAlerts() const {
    std::vector<std::string> out;
    for (const Queued& q : queue_) out.push_back(q.type);
    return out;
}

}  // namespace engine
