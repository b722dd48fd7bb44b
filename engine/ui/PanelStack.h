// The open panels, by type, in two families (menus and alerts), with their modal overlays and the alert queue.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/display/Container.h"
#include "engine/display/Quad.h"
#include "engine/ui/PanelFamily.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DeletionQueue;

// The stack owns every open panel (a plain display object) and answers what
// is on screen. Each family has a root container for the owner to put in its
// scene (menus below alerts) and an overlay quad as the root's first child,
// shown while any panel of the family is open: it lies under that family's
// panels and takes every touch that misses them, so nothing below (the board,
// the HUD, a menu under an alert) can be touched while a panel is up.
//
// There is at most one open panel per type, menus and alerts alike; showing a
// type again replaces its panel. An alert raised while another is on screen
// waits in a first-in first-out queue; hideAlert shows the next one inside
// the same call, so it appears in the same frame. Closing takes the panel off
// the screen at once and deletes it through the deletion queue after the
// frame step, so a panel may close itself from its own touch handler or
// callback. The deletion queue must outlive the stack.
class PanelStack {
public:
    using Factory = std::function<std::unique_ptr<DisplayObject>()>;

    // `area` is what the overlays cover, in the roots' space (the stage's,
    // when the roots sit untransformed in the scene).
    PanelStack(DeletionQueue& deletions, Rect area);
    ~PanelStack();
    PanelStack(const PanelStack&) = delete;
    PanelStack& operator=(const PanelStack&) = delete;

    Container& root(PanelFamily family) { return layer(family).root; }
    Container& menuRoot() { return root(PanelFamily::Menu); }
    Container& alertRoot() { return root(PanelFamily::Alert); }
    // Colour and opacity are the owner's to set; visibility is the stack's.
    Quad& overlay(PanelFamily family) { return *layer(family).overlay; }
    void setOverlayArea(Rect area);

    // Opens a menu of `type` on top of the menus.
    DisplayObject& showMenu(const std::string& type, std::unique_ptr<DisplayObject> panel);
    // Closes the panel of `type`; logs "menu not found" when there is none.
    bool hideMenu(const std::string& type);

    // Shows the alert `build` makes now, or queues the call while an alert is on screen.
    void showAlert(const std::string& type, Factory build);
    // Shows an alert at once, whatever is on screen.
    DisplayObject& showAlertQueued(const std::string& type, std::unique_ptr<DisplayObject> panel);
    // Closes the alert of `type` (logs "alert not found" when there is none),
    // then shows the first queued alert.
    bool hideAlert(const std::string& type);
    // Closes it without touching the queue.
    bool hideAlertQueued(const std::string& type);
    // Closes every open alert; the queue stays as it is.
    void hideAllAlerts();
    // Forgets the alerts still waiting.
    void clearAlertQueue() { queue_.clear(); }

    bool isMenuActive() const { return count(PanelFamily::Menu) > 0; }
    bool isAlertActive() const { return count(PanelFamily::Alert) > 0; }
    // The open panel of `type`, or null.
    DisplayObject* find(const std::string& type) const;
    template <class T>
    T* findAs(const std::string& type) const {
        return dynamic_cast<T*>(find(type));
    }
    bool isOpen(const std::string& type) const { return find(type) != nullptr; }
    // Whether the open panel of `type` is an alert (false when none is open).
    bool isAlert(const std::string& type) const;
    // Types of the queued alerts, first to show first.
    std::vector<std::string> queuedAlerts() const;

private:
    struct Layer {
        Container root;
        Quad* overlay = nullptr;  // owned by root
    };
    struct Entry {
        std::unique_ptr<DisplayObject> panel;
        PanelFamily family;
    };
    struct Queued {
        std::string type;
        Factory build;
    };

    Layer& layer(PanelFamily family) { return family == PanelFamily::Menu ? menus_ : alerts_; }
    DisplayObject& open(const std::string& type, std::unique_ptr<DisplayObject> panel, PanelFamily family);
    bool close(const std::string& type, const char* notFound);
    void showNextQueued();
    void refreshOverlays();
    int count(PanelFamily family) const;

    DeletionQueue& deletions_;
    Layer menus_;
    Layer alerts_;
    std::map<std::string, Entry> open_;
    std::deque<Queued> queue_;
};

}  // namespace engine
