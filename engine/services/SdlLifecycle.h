// The desktop lifecycle: SDL's screen saver switch, SDL_OpenURL and SDL message boxes.
#pragma once

#include "engine/services/Lifecycle.h"

namespace engine {

class SdlLifecycle : public Lifecycle {
public:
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
