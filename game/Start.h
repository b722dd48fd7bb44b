// The title screen: logo, rank or tagline, mode, the buttons that start a game and open the other screens, the footer.
#pragma once

#include <array>
#include <string>

#include "game/Menu.h"

namespace engine {
class Container;
class TextField;
}  // namespace engine

namespace quiblo {

class GameButton;
class GameImage;

// Draws no background and no bottom row. Built anew each time the title
// screen shows; it reads the mode, the rank, the saved game, the balance and
// the boost counts then, and only updateButtons() changes it afterwards.
//
// The owner makes it with its action callback and centres it on the game area:
//     auto start = Menu::make<Start>([this](const std::string& action) { onStartAction(action); });
// Each control sends its action once, when a touch on it ends:
//     NEW GAME "newgame", RESUME "continue", mode switch "gamemode",
//     upgrades "addboosts", trophies "trophies", credits "credits",
//     rate "rate", share "share".
// After switching the mode on "gamemode" the owner calls updateButtons().
class Start : public Menu {
public:
    static inline const std::string TAGLINE_TIMED = "EVERYTHING STARTS AT ONE.";
    static inline const std::string TAGLINE_PUZZLE = "HO. HO. HO-APPY HOLIDAYS!";
    // What a mode switch shows, exactly so.
    static inline const std::string SWITCHED_TAGLINE_TIMED = "Everything starts at one.";
    static inline const std::string SWITCHED_TAGLINE_PUZZLE = "Ho. HO. HO-appy Holidays!";

    explicit Start(ActionCallback f);
    ~Start() override;

    // Refreshes the screen for the mode the owner has just switched to.
    void updateButtons();

    // "PIP " and the six-digit balance.
    static std::string balanceText(int bank);

    GameImage* logo() const { return logo_; }
    engine::TextField* headerLine() const { return hdrLine_; }
    engine::TextField* modeLabel() const { return modeLabel_; }
    QuibloButton* newGameButton() const { return newGame_; }
    QuibloButton* resumeButton() const { return resume_; }
    QuibloButton* modeButton() const { return modeSwitch_; }
    GameButton* shareButton() const { return share_; }
    GameButton* upgradesButton() const { return upgrades_; }
    GameButton* trophiesButton() const { return trophies_; }
    GameButton* creditsButton() const { return credits_; }
    GameButton* rateButton() const { return rate_; }
    engine::Container* footer() const { return footer_; }
    engine::TextField* balance() const { return balance_; }
    // The add-tiles, add-time and collapse counts of the footer, in that order.
    engine::TextField* count(int i) const { return counts_[static_cast<size_t>(i)]; }

protected:
    void init() override;

private:
    // The colour name the buttons wear: "christmas" in PUZZLE mode.
    static std::string colour();
    static bool puzzle();
    void makeImageButtons();
    void makeFooter();
    void sizeNewGame(double scale);
    void layout();
    void placeModeLabel();
    void retextureImageButtons();

    GameImage* logo_ = nullptr;
    engine::TextField* hdrLine_ = nullptr;
    engine::TextField* modeLabel_ = nullptr;
    QuibloButton* newGame_ = nullptr;
    QuibloButton* resume_ = nullptr;
    QuibloButton* modeSwitch_ = nullptr;
    GameButton* share_ = nullptr;
    GameButton* upgrades_ = nullptr;
    GameButton* trophies_ = nullptr;
    GameButton* credits_ = nullptr;
    GameButton* rate_ = nullptr;
    engine::Container* footer_ = nullptr;
    engine::TextField* balance_ = nullptr;
    std::array<engine::TextField*, 3> counts_{};
};

}  // namespace quiblo
