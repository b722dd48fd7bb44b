// The lifecycle test double: records what was asked, opens and shows nothing.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/lifecycle/Lifecycle.h"

namespace engine {

// openUrl answers `openUrlResult` (true by default) and records the address;
// message boxes are queued until a test answers them with answerMessageBox().
class NullLifecycle : public Lifecycle {
public:
    struct MessageBoxCall {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
        std::function<void(int)> onChosen;
    };

    void keepAwake(bool on) override { keptAwake_ = on; }
    bool isKeptAwake() const override { return keptAwake_; }
    bool openUrl(const std::string& url) override;
    bool supportsMessageBox() const override { return messageBoxSupported; }
    void messageBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                    std::function<void(int)> onChosen = nullptr) override;

    // Answers the oldest open message box; false if none is open.
    bool answerMessageBox(int buttonIndex);

    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::deque<MessageBoxCall>& openMessageBoxes() const { return boxes_; }
    const std::vector<MessageBoxCall>& shownMessageBoxes() const { return shown_; }

    bool openUrlResult = true;
    bool messageBoxSupported = true;

private:
    bool keptAwake_ = false;
    std::vector<std::string> openedUrls_;
    std::deque<MessageBoxCall> boxes_;
    std::vector<MessageBoxCall> shown_;
};

}  // namespace engine
