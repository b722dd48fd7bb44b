// The upgrades shop: boost counts, the balance, a sideways strip of cards, and code redemption at the maker's service.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/http/RequestHandle.h"
#include "game/Menu.h"
#include "game/ui/UpgradeCard.h"

namespace engine {
class Container;
class Quad;
class TextField;
struct Touch;
}  // namespace engine

namespace quiblo {

class GameButton;
class GameImage;
class StripScroller;

// The cards on offer depend on the mode and, in TIMED mode, on the group
// reached; the screen never spends PIPs itself. The owner builds it with its
// card callback, the bottom row and what the ad service says about the video:
//     std::vector<ButtonSlot> row(15);  row[8] = ButtonSpec{"REDEEM", 200};  row[13] = ButtonSpec{"BACK", 150};
//     std::vector<ButtonHandler> handlers(15);  handlers[8] = onRedeem;  handlers[13] = onBack;
//     Menu::make<Upgrades>(onCard, row, handlers, [] { return rewardedVideoReady(pips); }, analyticsUserId);
// A tap on an enabled card (a touch that did not move sideways) plays the
// card's press and then calls `f` with the card; the owner charges it (or
// plays the video) and calls updateCounts().
//
// redeemInGameCode sends a code to the service and answers through exactly
// one of `success` or `failed` (with "" when there is no message to show),
// always from a later frame and never from the call itself, except that a
// code under six characters fails at once and sends nothing. A redemption
// still in flight when the panel goes, or when a newer one replaces it, calls
// neither back; its PIPs, if the service grants them, are still credited and
// saved, because the service has spent the code.
class Upgrades : public Menu {
public:
    using CardCallback = std::function<void(const UpgradeCard&)>;
    using SuccessCallback = std::function<void()>;
    using FailedCallback = std::function<void(const std::string& message)>;

    static inline const std::string HEADER = "UPGRADES";
    // The card tables of TIMED groups 1 to 8 (index group - 1) and of PUZZLE
    // mode, and the most boosts of one type a player may hold for a pack of
    // that type to be offered.
    static const std::array<std::vector<UpgradeCard>, 8> upgrades;
    static const std::vector<UpgradeCard> puzzleUpgrades;
    static const std::array<int, 8> max;
    static constexpr int puzzleMax = 25;
    // The count colours: at the cap, and below it.
    static constexpr uint32_t COUNT_AT_CAP = 0xA11C1C;
    static constexpr uint32_t COUNT_GREY = 0x999999;

    // `rewardReady` answers whether a rewarded video is ready for the PIPs
    // reward (asked at build and on every updateCounts; none means never);
    // `deviceId` is the analytics client's user identifier for this device.
    Upgrades(CardCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc,
             std::function<bool()> rewardReady = {}, std::string deviceId = "");
    ~Upgrades() override;

    // "PIPS: " and the balance with leading zeros to six characters.
    static std::string balanceText(int bank);
    // The table and cap for the player's mode and group (no table: no cards, no cap).
    static const std::vector<UpgradeCard>& tableFor(bool puzzle, int group);
    static std::optional<int> capFor(bool puzzle, int group);

    // Refreshes the balance, the card states and the three counts with their colours.
    void updateCounts();
    void redeemInGameCode(const std::string& code, SuccessCallback success, FailedCallback failed);
    // Where redemptions go: Constants::REDEEM_HOST unless set (a local service, a test).
    void setServiceAddress(std::string base) { serviceAddress_ = std::move(base); }
    bool redemptionPending() const { return redeem_.isPending(); }

    const std::vector<UpgradeCard>& cards() const { return cards_; }
    const std::vector<GameButton*>& cardButtons() const { return cardButtons_; }
    engine::TextField* titleField() const { return title_; }
    engine::TextField* balance() const { return baltxt_; }
    // The counts line's counts: 0 add-tiles, 1 add-time, 2 collapse.
    engine::TextField* count(int i) const { return counts_[static_cast<size_t>(i)]; }
    engine::Container* countsLine() const { return line_; }
    engine::Container* stripWindow() const { return window_; }
    engine::Container* strip() const { return strip_; }
    // The card width once scaled (the first card's).
    double cardWidth() const { return cardW_; }
    const StripScroller* scroller() const { return scroller_.get(); }

protected:
    void init() override;

private:
    void makeCountsLine();
    void layoutCountsLine();
    void makeCards();
    void applyCardStates();
    void tapped(const engine::Touch& touch);
    void press(size_t card);
    bool rewardReady() const { return rewardReady_ && rewardReady_(); }

    CardCallback cardCallback_;
    std::function<bool()> rewardReady_;
    std::string deviceId_;
    std::string serviceAddress_;
    std::vector<UpgradeCard> cards_;
    std::optional<int> cap_;
    std::vector<GameButton*> cardButtons_;
    engine::TextField* title_ = nullptr;
    engine::TextField* baltxt_ = nullptr;
    engine::Container* line_ = nullptr;
    std::array<GameImage*, 3> icons_{};
    std::array<engine::TextField*, 3> counts_{};
    engine::Container* window_ = nullptr;
    engine::Container* strip_ = nullptr;
    engine::Quad* hitArea_ = nullptr;
    double cardW_ = 0;
    double cardH_ = 0;
    std::unique_ptr<StripScroller> scroller_;
    engine::RequestHandle redeem_;
    // Which redemption may still answer: a newer call, or the panel going, retires the older ones.
    std::shared_ptr<uint64_t> redeemTicket_ = std::make_shared<uint64_t>(0);
};

}  // namespace quiblo
