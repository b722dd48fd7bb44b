// Winner: the mode's message, the share buttons either side of the centre, the hat in PUZZLE mode.
#include "game/Winner.h"

#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/core/GameButton.h"
#include "game/core/GameImage.h"
#include "game/data/GameData.h"

namespace quiblo {

// Stores the arguments only; the visible parts are made in init().
Winner::Winner(ActionCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc)
    : Menu(MenuArgs{.h = HEADER, .f = [] {}, .ba = std::move(ba), .btncallbacks = std::move(btnc)}) {
    actionCallback = std::move(f);
}

// Creates every part first and sets only its x; stack() then decides the heights, as it needs the
// sizes of all blocks.
void Winner::init() {
    makeBackground();
    initHeader();
    const double g = gap();
    const bool puzzle = Common::Data && Common::Data->isPuzzleMode();
    msgtxt_ = &addText(upper(puzzle ? MESSAGE_PUZZLE : MESSAGE_TIMED), "FixedSys28Reg", 28, 0x777777, bgWidth() - 2 * g,
                       Constants::MENUTEXTBASESCALE);

    twitter_ = &addImageButton("social-twitter", Constants::SOCIALICONSCALE, "twitter");
    facebook_ = &addImageButton("social-facebook", Constants::SOCIALICONSCALE, "facebook");
    const double bw = twitter_->width();
    // Leaves one button's width free in the middle: at a width of 40 the buttons span -60 to -20
    // and 20 to 60.
    twitter_->setX(static_cast<float>(-1.5 * bw));
    facebook_->setX(static_cast<float>(0.5 * bw));
    const double buttonsHeight = std::max(twitter_->height(), facebook_->height());

    double hatHeight = 0;
    if (puzzle) {
        auto hat = std::make_unique<GameImage>(Assets::getTexture("santa-hat"));
        hat->setScale(static_cast<float>(Constants::LOGOLARGESCALE / 2));
        hat->setTouchable(false);
        // After the scale, because the width used for centring depends on it.
        hat->setX(-hat->width() / 2);
        hat_ = &addOwnedChild(std::move(hat));
        // Stays 0 without a hat, which puts the buttons at the very top of their block.
        hatHeight = hat_->height() + g;
    }
    // The hat and both buttons form one block, so the gap between them is part of hatHeight and
    // not left to stack().
    stack({blockOf(*hdrtxt), blockOf(*msgtxt_), {hatHeight + buttonsHeight, [this, hatHeight](double top) {
               if (hat_) placeTop(*hat_, top);
               placeTop(*twitter_, top + hatHeight);
               placeTop(*facebook_, top + hatHeight);
           }}});
    initButtons();
}

}  // namespace quiblo
