// Sharing on the desktop: clipboard, a native choice box, the share pages in the browser.
#include "engine/share/DesktopShareSheet.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/lifecycle/Lifecycle.h"
#include "engine/share/UrlEncoding.h"

namespace engine {
namespace {

// Turns one share record into a clipboard text and two browser addresses, then lets the player
// choose. share() resolves a text and link per destination, copies the message pair first, and
// only then builds the box, since its wording depends on whether the copy worked. Without a
// message box the copy alone decides the result.
std::string joined(const std::string& text, const std::string& link) {
    if (text.empty()) return link;
    if (link.empty()) return text;
    return text + " " + link;
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(Lifecycle& system, Clipboard clipboard)
    : system_(system), clipboard_(std::move(clipboard)) {}

std::string DesktopShareSheet::twitterUrl(const std::string& text, const std::string& link) {
    std::string url = "https://twitter.com/intent/tweet?text=" + encodeUriComponent(text);
    if (!link.empty()) url += "&url=" + encodeUriComponent(link);
    return url;
}

std::string DesktopShareSheet::facebookUrl(const std::string& link) {
    return "https://www.facebook.com/sharer/sharer.php?u=" + encodeUriComponent(link);
}

bool DesktopShareSheet::sdlClipboard(const std::string& text) {
    // The clipboard belongs to SDL's video subsystem, so a run without it reports failure here;
    // SDL_SetClipboardText answers 0 on success.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool DesktopShareSheet::share(const ShareRecord& record) {
    // Gates only the links: with useDefaultLink set, a filled twitterLink is ignored, while a
    // filled twitterText still replaces the default text.
    const bool own = !record.useDefaultLink;
    const std::string twitterText = record.twitterText.empty() ? record.defaultText : record.twitterText;
    const std::string twitterLink = own && !record.twitterLink.empty() ? record.twitterLink : record.defaultLink;
    const std::string facebookLink = own && !record.facebookLink.empty() ? record.facebookLink : record.defaultLink;
    const std::string messageText = record.messageText.empty() ? record.defaultText : record.messageText;
    const std::string messageLink = own && !record.messageLink.empty() ? record.messageLink : record.defaultLink;

    const std::string pasteable = joined(messageText, messageLink);
    // Calling an empty std::function throws, so a sheet built without a clipboard counts as not
    // copied.
    const bool copied = clipboard_ && clipboard_(pasteable);
    if (!system_.supportsMessageBox()) {
        if (!copied) log("share: no clipboard and no message box");
        return copied;
    }
    std::string text = pasteable;
    if (copied) text += "\n\nCopied to the clipboard, ready to paste.";
    const std::string twitter = twitterUrl(twitterText, twitterLink);
    // Left empty when there is no link, which makes the Facebook button do nothing.
    const std::string facebook = facebookLink.empty() ? std::string() : facebookUrl(facebookLink);
    // The callback captures this pointer and copies of the addresses, not the sheet, so only the
    // Lifecycle must still exist when the player answers.
    Lifecycle* system = &system_;
    system_.messageBox("Share", text, {"Twitter", "Facebook", "Close"}, [system, twitter, facebook](int chosen) {
        const std::string& url = chosen == 0 ? twitter : chosen == 1 ? facebook : std::string();
        if (!url.empty() && !system->openUrl(url)) log("share: the share page could not be opened");
    });
    return true;
}

}  // namespace engine
