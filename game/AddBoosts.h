// The plain boost shop: five boosts of one type for a fixed price in PIPs, three offers.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/Menu.h"

namespace engine {
class Container;
class TextField;
}  // namespace engine

namespace quiblo {

class GameImage;

// The header, the balance line and three rows of icon, count and buy button.
// The owner builds it with its action callback and the bottom row:
//     Menu::make<AddBoosts>(onAction, {ButtonSpec{"BACK", 150}, ButtonSpec{"ADD PIPS", 220}}, {onBack, onAddPips});
// "5 FOR 500", "5 FOR 1000" and "5 FOR 2500" send "buy-addtiles",
// "buy-addtime" and "buy-collapse" when a touch on them ends and the bank
// holds the add-boosts price of five of that boost; otherwise nothing (the
// buttons stay enabled). The owner charges the purchase and calls updateCounts().
class AddBoosts : public Menu {
public:
    static inline const std::string HEADER = "Add boosts using pips";
    // The boost types of the rows, top to bottom.
    static const std::array<std::string, 3> TYPES;

    AddBoosts(ActionCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc);
    ~AddBoosts() override;

    // "PIP BALANCE: " and the balance with leading zeros to six characters.
    static std::string balanceText(int bank);
    // Rewrites the balance line and the three counts from the player data.
    void updateCounts();

    engine::TextField* titleField() const { return title_; }
    engine::TextField* balance() const { return baltxt_; }
    engine::Container* content() const { return content_; }
    // Row i (0 add-tiles, 1 add-time, 2 collapse).
    GameImage* icon(int i) const { return icons_[static_cast<size_t>(i)]; }
    engine::TextField* count(int i) const { return counts_[static_cast<size_t>(i)]; }
    QuibloButton* buyButton(int i) const { return buttons_[static_cast<size_t>(i)]; }

protected:
    void init() override;

private:
    void buy(const std::string& type);
    void fitCount(engine::TextField& field);

    engine::TextField* title_ = nullptr;
    engine::TextField* baltxt_ = nullptr;
    engine::Container* content_ = nullptr;
    std::array<GameImage*, 3> icons_{};
    std::array<engine::TextField*, 3> counts_{};
    std::array<QuibloButton*, 3> buttons_{};
    double countColumn_ = 0;
};

}  // namespace quiblo
