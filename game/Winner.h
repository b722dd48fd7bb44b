// The winner's panel: congratulations in the words of the mode just finished, and two share buttons.
#pragma once

#include <vector>

#include "game/Menu.h"

namespace engine {
class Image;
}

namespace quiblo {

class GameButton;

// The Twitter button sends "twitter" and the Facebook button "facebook"
// through `f`. In PUZZLE mode a santa hat sits above them.
class Winner : public Menu {
public:
    static inline const std::string HEADER = "CONGRATULATIONS!";
    static inline const std::string MESSAGE_PUZZLE =
        "When it comes to red and green tiles, you're the master!\n\nGo throw on your ugliest sweater and hit the "
        "snowcovered town! (But take your mittens. It's cold out, silly!)";
    static inline const std::string MESSAGE_TIMED =
        "You may now count yourself among the best of the best Tile Touchers, PIP Poppers & Layer Lovers in the "
        "world.  A status you are sure to be able to redeem at your next cocktail and/or ugly sweater party.\n\nFeel "
        "free to share your newfound celebrity via your fave social networks:";

    Winner(ActionCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc);

    engine::TextField* message() const { return msgtxt_; }
    GameButton* twitterButton() const { return twitter_; }
    GameButton* facebookButton() const { return facebook_; }
    engine::Image* hat() const { return hat_; }

protected:
    void init() override;

private:
    engine::TextField* msgtxt_ = nullptr;
    GameButton* twitter_ = nullptr;
    GameButton* facebook_ = nullptr;
    engine::Image* hat_ = nullptr;
};

}  // namespace quiblo
