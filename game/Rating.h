// The rating request: thanks the player and offers to rate the game now or later.
#pragma once

#include <vector>

#include "game/Menu.h"

namespace quiblo {

// "RATE NOW" sends "ratenow" and "REMIND ME" sends "later" through `f`; the
// bottom row (the owner's NO THANKS) comes from `ba` and `btnc`. An alert.
class Rating : public Menu {
public:
    static inline const std::string HEADER = "THANK YOU";
    static inline const std::string MESSAGE =
        "We're super excited to hear you're loving Quiblo!  Will you take a moment to rate us in the app store?";

    Rating(ActionCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc);

    QuibloButton* rateNowButton() const { return rateNow_; }
    QuibloButton* remindButton() const { return remind_; }

protected:
    void init() override;

private:
    engine::TextField* msgtxt_ = nullptr;
    QuibloButton* rateNow_ = nullptr;
    QuibloButton* remind_ = nullptr;
};

}  // namespace quiblo
