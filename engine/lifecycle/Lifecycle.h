// The app lifecycle and system hooks: activation, keeping awake, links and native alerts.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/lifecycle/AppEvent.h"

namespace engine {

// Activation bookkeeping lives here (shared by every platform); the platform
// parts (keeping awake, opening links, message boxes) are virtual.
// The frame loop feeds window-focus and background/foreground events into
// handleAppEvent(); listeners hear of each real change exactly once.
class Lifecycle {
public:
    virtual ~Lifecycle() = default;

    using Listener = std::function<void()>;
    int addActivationListener(Listener listener);
    int addDeactivationListener(Listener listener);
    void removeListener(int id);

    void handleAppEvent(AppEvent event);
    bool isActive() const { return active_; }

    // Keeps the display from sleeping while on.
    virtual void keepAwake(bool on) = 0;
    virtual bool isKeptAwake() const = 0;

    // Opens a web (http/https) or mail (mailto) address in the system's browser
    // or mail client. Other schemes are refused. False when it could not be opened.
    virtual bool openUrl(const std::string& url) = 0;

    // Whether native message boxes exist on this platform.
    virtual bool supportsMessageBox() const = 0;
    // Shows a native alert with the given buttons; onChosen gets the index of
    // the button pressed, or -1 when the box could not be shown or was dismissed.
    // onChosen may run before this returns (a desktop box is modal).
    virtual void messageBox(const std::string& title, const std::string& text,
                            const std::vector<std::string>& buttons,
                            std::function<void(int)> onChosen = nullptr) = 0;

    // True for the schemes openUrl accepts, with nothing that could be read as an option.
    static bool isOpenableUrl(const std::string& url);

private:
    void setActive(bool active);

    bool active_ = true;
    // Focus and foreground are tracked apart: the app is active only with both.
    bool focused_ = true;
    bool foreground_ = true;
    int nextId_ = 1;
    std::map<int, Listener> activation_;
    std::map<int, Listener> deactivation_;
};

}  // namespace engine
