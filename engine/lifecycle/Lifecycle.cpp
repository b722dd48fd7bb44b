// Activation bookkeeping shared by every platform's lifecycle.
#include "engine/lifecycle/Lifecycle.h"

#include <vector>

namespace engine {

int Lifecycle::addActivationListener(Listener listener) {
    int id = nextId_++;
    activation_[id] = std::move(listener);
    return id;
}

int Lifecycle::addDeactivationListener(Listener listener) {
    int id = nextId_++;
    deactivation_[id] = std::move(listener);
    return id;
}

void Lifecycle::removeListener(int id) {
    activation_.erase(id);
    deactivation_.erase(id);
}

void Lifecycle::handleAppEvent(AppEvent event) {
    switch (event) {
        case AppEvent::FocusGained: focused_ = true; break;
        case AppEvent::FocusLost: focused_ = false; break;
        case AppEvent::WillEnterBackground: foreground_ = false; break;
        case AppEvent::DidEnterForeground:
            // Coming back to the foreground also brings the window back to the front.
            foreground_ = true;
            focused_ = true;
            break;
    }
    setActive(focused_ && foreground_);
}

void Lifecycle::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // Copy first: a listener may add or remove listeners.
    std::vector<Listener> toCall;
    for (const auto& [id, listener] : active ? activation_ : deactivation_) toCall.push_back(listener);
    for (const auto& listener : toCall) {
        if (listener) listener();
    }
}

bool Lifecycle::isOpenableUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        std::size_t n = std::char_traits<char>::length(prefix);
        if (url.size() <= n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    if (!(startsWith("https://") || startsWith("http://") || startsWith("mailto:"))) return false;
    // No control characters or spaces: the address goes to another program.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return url.size() <= 4096;
}

}  // namespace engine
