// The PIP offer: the balance, and PIPs for watching a rewarded video.
#pragma once

#include <string>
#include <vector>

#include "game/Menu.h"

namespace quiblo {

// WATCH sends "reward-video" through `f`, but only when a rewarded video was
// ready when the panel was built (`rewardReady`, what the ad service said);
// otherwise it is disabled for the panel's life. Touching the header shows the
// analytics user identifier (`userId`) in a native alert where the platform has them.
class AddPIPs : public Menu {
public:
    static inline const std::string HEADER = "Get More PIPs";
    static inline const std::string OFFER = "+500 PIPS";

    AddPIPs(ActionCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc, bool rewardReady = false,
            std::string userId = "");

    // "PIP Balance: " and the balance with leading zeros to six characters.
    static std::string balanceText(int bank);
    // Rewrites the balance line from the player's bank.
    void updateCounts();

    engine::TextField* balance() const { return baltxt_; }
    engine::TextField* offer() const { return offertxt_; }
    QuibloButton* watchButton() const { return watch_; }

protected:
    void init() override;

private:
    bool rewardReady_;
    std::string userId_;
    engine::TextField* baltxt_ = nullptr;
    engine::TextField* offertxt_ = nullptr;
    QuibloButton* watch_ = nullptr;
};

}  // namespace quiblo
