// The credits: who made the game, with links to the composer's channel and the maker's site.
#pragma once

#include <vector>

#include "game/Menu.h"

namespace quiblo {

class GameButton;

// The composer's button sends "harpleton" and the maker's "tandemic" through `f`.
class Credits : public Menu {
public:
    static inline const std::string HEADER = "CREDITS";
    // Content supplied with the game.
    static inline const std::string DESIGNER_NAME = "Robin Avery";
    static inline const std::string COMPOSER_FULL_NAME = "Sam Okafor";
    static std::string message();

    Credits(ActionCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc);

    engine::TextField* messageField() const { return msgtxt_; }
    GameButton* composerButton() const { return composer_; }
    GameButton* makerButton() const { return maker_; }

protected:
    void init() override;

private:
    engine::TextField* msgtxt_ = nullptr;
    GameButton* composer_ = nullptr;
    GameButton* maker_ = nullptr;
};

}  // namespace quiblo
