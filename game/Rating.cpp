// Rating: a narrow panel with the message and two stacked buttons above the owner's row.
#include "game/Rating.h"

#include "engine/display/TextField.h"
#include "game/Constants.h"
#include "game/ui/QuibloButton.h"

namespace quiblo {

// Hands the header and the owner's bottom row to Menu; init() then builds the panel from the top
// down and leaves the final heights to stack().
Rating::Rating(ActionCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc)
    : Menu(MenuArgs{.h = HEADER, .f = [] {}, .ba = std::move(ba), .btncallbacks = std::move(btnc)}) {
    actionCallback = std::move(f);
    isAlert = true;
}

void Rating::init() {
    // Made first, because the message takes its width from bgWidth().
    makeBackground(960 * Constants::MENUBGBASEWIDTH * 2 / 3);
    initHeader();
    const double g = gap();
    msgtxt_ = &addText(upper(MESSAGE), "FixedSys28Reg", 28, 0x777777, bgWidth() - 2 * g, Constants::MENUTEXTBASESCALE);
    rateNow_ = &addActionButton("RATE NOW", 240, Constants::MENUBASESCALE, "ratenow");
    remind_ = &addActionButton("REMIND ME", 240, Constants::MENUBASESCALE, "later");
    // Both buttons form one block for stack(). With heights of 50 and a gap of 10 it is 110 high;
    // placed at 200, the buttons land at 200 and 260.
    const double buttons = heightOf(*rateNow_) + g + heightOf(*remind_);
    stack({blockOf(*hdrtxt), blockOf(*msgtxt_), {buttons, [this, g](double top) {
               rateNow_->setY(static_cast<float>(top));
               remind_->setY(static_cast<float>(top + heightOf(*rateNow_) + g));
           }}});
    initButtons();
}

}  // namespace quiblo
