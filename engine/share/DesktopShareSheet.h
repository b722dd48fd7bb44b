// The share sheet on the desktop: the text and link go to the clipboard, and a box offers the share pages in the browser.
#pragma once

#include "engine/share/ShareSheet.h"

#include <functional>
#include <string>

namespace engine {

class Lifecycle;

// A desktop has no system share sheet. This one copies "text link" to the
// clipboard, so it can be pasted anywhere, and asks in a native box whether to
// open Twitter's or Facebook's share page in the browser instead.
class DesktopShareSheet final : public ShareSheet {
public:
    // Puts text on the clipboard; false when it could not.
    using Clipboard = std::function<bool(const std::string&)>;

    explicit DesktopShareSheet(Lifecycle& system, Clipboard clipboard = sdlClipboard);

    bool isSupported() const override { return true; }
    bool share(const ShareRecord& record) override;

    // The share pages this sheet opens.
    static std::string twitterUrl(const std::string& text, const std::string& link);
    static std::string facebookUrl(const std::string& link);
    // SDL's clipboard (needs the video subsystem, so not in headless runs).
    static bool sdlClipboard(const std::string& text);

private:
    Lifecycle& system_;
    Clipboard clipboard_;
};

}  // namespace engine
