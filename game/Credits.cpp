// Credits: four lines of names and the two link buttons, one under the other.
#include "game/Credits.h"

#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/Constants.h"
#include "game/core/GameButton.h"

namespace quiblo {

// Each name line ends in a newline, the last one too. init upper-cases the whole text before
// showing it, so letter case here does not reach the screen.
std::string Credits::message() {
    return "A Game by " + DESIGNER_NAME + "\nMusic by Harpleton\n(" + COMPOSER_FULL_NAME + ")\nPublished by Tandemic\n";
}

Credits::Credits(ActionCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc)
    : Menu(MenuArgs{.h = HEADER, .f = [] {}, .ba = std::move(ba), .btncallbacks = std::move(btnc)}) {
    // The member is inherited, so it can only be set once Menu has been built.
    actionCallback = std::move(f);
}

void Credits::init() {
    makeBackground(960 * Constants::MENUBGBASEWIDTH * 2 / 3);
    initHeader();
    const double g = gap();
    msgtxt_ = &addText(upper(message()), "FixedSys28Reg", 28, 0x777777, bgWidth() - 2 * g, Constants::MENUTEXTBASESCALE);
    composer_ = &addImageButton("social-youtube-harpleton", Constants::SOCIALICONSCALE, "harpleton");
    maker_ = &addImageButton("tandemic", Constants::SOCIALICONSCALE, "tandemic");
    // stack treats both buttons as one block, so this height must match what the lambda places:
    // heights 40 and 40 with a gap of 10 make 90.
    const double links = composer_->height() + g + maker_->height();
    stack({blockOf(*hdrtxt), blockOf(*msgtxt_), {links, [this, g](double top) {
               placeTop(*composer_, top);
               placeTop(*maker_, top + composer_->height() + g);
           }}});
    initButtons();
}

}  // namespace quiblo
