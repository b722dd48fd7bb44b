// The desktop lifecycle: SDL's screen saver switch, SDL_OpenURL and SDL message boxes.
#pragma once

#include <optional>

#include "engine/lifecycle/Lifecycle.h"

union SDL_Event;

namespace engine {

class SdlLifecycle : public Lifecycle {
public:
    // The lifecycle meaning of an SDL event, if it has one; the frame loop hands
    // it to services().lifecycle().handleAppEvent().
    static std::optional<AppEvent> appEventOf(const SDL_Event& event);

    void keepAwake(bool on) override;
    bool isKeptAwake() const override { return keptAwake_; }
    bool openUrl(const std::string& url) override;
    bool supportsMessageBox() const override { return true; }
    void messageBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                    std::function<void(int)> onChosen = nullptr) override;

private:
    bool keptAwake_ = false;
};

}  // namespace engine
