// AddPIPs: balance line, the offer with its WATCH button, and the header's device-id alert.
#include "game/AddPIPs.h"

#include "engine/display/TextField.h"
#include "engine/input/TouchEvent.h"
#include "engine/services/Services.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/data/GameData.h"
#include "game/ui/QuibloButton.h"

namespace quiblo {

// Shows the bank and offers PIPs for a rewarded video. The constructor stores whether a video is
// ready, and init reads that once to decide if WATCH works. The balance is reread from
// Common::Data on each updateCounts, so code that changes the bank must call it. init also makes
// the header answer touches by showing the stored userId.
AddPIPs::AddPIPs(ActionCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc, bool rewardReady,
                 std::string userId)
    : Menu(MenuArgs{.h = HEADER, .f = [] {}, .ba = std::move(ba), .btncallbacks = std::move(btnc)}),
      rewardReady_(rewardReady),
      userId_(std::move(userId)) {
    actionCallback = std::move(f);
}

std::string AddPIPs::balanceText(int bank) {
    std::string digits = std::to_string(bank);
    // 500 becomes "000500" and 1234567 stays whole. Negative values are not padded, since the
    // zeros would land before the minus sign.
    if (bank >= 0 && digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return "PIP Balance: " + digits;
}

void AddPIPs::updateCounts() {
    // The field is null until init, so an early call does nothing; without player data the balance
    // reads as zero.
    if (baltxt_) baltxt_->setText(upper(balanceText(Common::Data ? Common::Data->Bank : 0)));
}

void AddPIPs::init() {
    // With MENUBGBASEWIDTH at 0.75 this is 480 points.
    makeBackground(960 * Constants::MENUBGBASEWIDTH * 2 / 3);
    initHeader();
    const double g = gap();
    const double ts = Constants::MENUTEXTBASESCALE;
    baltxt_ = &addText("", "FixedSys36Reg", 36, 0x777777, bgWidth() - 2 * g, ts);
    updateCounts();
    offertxt_ = &addText(OFFER, "FixedSys24Reg", 24, 0x999999, bgWidth() - 2 * g, ts);
    watch_ = &addActionButton("WATCH", 200, Constants::MENUBTNBASESCALE, "reward-video");
    if (!rewardReady_) {
        // Disabled for good: a video that turns ready later does not wake it.
        watch_->setEnabled(false);
        watch_->setOnPress(nullptr);
    }
    // Offer text and button form one block, so stack puts no gap between them and the button sits
    // directly under the text.
    const double offer = offertxt_->height() + heightOf(*watch_);
    stack({blockOf(*hdrtxt), blockOf(*baltxt_), {offer, [this](double top) {
               offertxt_->setY(static_cast<float>(top));
               watch_->setY(static_cast<float>(top + offertxt_->height()));
           }}});
    hdrtxt->setTouchable(true);
    hdrtxt->addTouchListener([this](engine::TouchEvent& event) {
        // Only the end of a touch counts, so one tap opens one alert.
        if (!event.getTouch(*hdrtxt, engine::TouchPhase::Ended)) return;
        engine::Lifecycle& life = engine::services().lifecycle();
        if (life.supportsMessageBox()) life.messageBox("ANDROID ID", userId_, {"OK"});
    });
    initButtons();
}

}  // namespace quiblo
