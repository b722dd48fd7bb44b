// The lifecycle test double.
#include "engine/lifecycle/NullLifecycle.h"

namespace engine {

// Records requests and lets a test play the user: a box waits in a queue until answered, but an
// unsupported or buttonless one gets -1 at once.
bool NullLifecycle::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    return openUrlResult && isOpenableUrl(url);
}

void NullLifecycle::messageBox(const std::string& title, const std::string& text,
                               const std::vector<std::string>& buttons, std::function<void(int)> onChosen) {
    MessageBoxCall call{title, text, buttons, std::move(onChosen)};
    shown_.push_back(call);
    if (!messageBoxSupported || buttons.empty()) {
        if (call.onChosen) call.onChosen(-1);
        return;
    }
    boxes_.push_back(std::move(call));
}

bool NullLifecycle::answerMessageBox(int buttonIndex) {
    if (boxes_.empty()) return false;
    MessageBoxCall call = std::move(boxes_.front());
    // The box leaves the queue before its callback runs, so a callback that opens another box
    // cannot disturb this one.
    boxes_.pop_front();
    if (buttonIndex < -1 || buttonIndex >= static_cast<int>(call.buttons.size())) buttonIndex = -1;
    if (call.onChosen) call.onChosen(buttonIndex);
    return true;
}

}  // namespace engine
