// Upgrades: the card tables, the counts line, the strip of cards with its drag and presses, card states, and redemption.
#include "game/Upgrades.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/display/ColorMatrixFilter.h"
#include "engine/display/Container.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/input/Touch.h"
#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/core/GameButton.h"
#include "game/core/GameImage.h"
#include "game/data/GameData.h"
#include "game/ui/CodeRedemption.h"
#include "game/ui/PanelParts.h"
#include "game/ui/PipBalance.h"
#include "game/ui/StripScroller.h"

namespace quiblo {
namespace {

// The generated card's size in texture points, for the layout when a card's texture is missing.
constexpr double kFallbackCardWidth = 108;
constexpr double kFallbackCardHeight = 140;
constexpr float kCardScale = 0.75f;
// Nine tenths of kCardScale, so a pressed card shrinks by a tenth.
constexpr float kPressedScale = 0.675f;
constexpr double kPressSeconds = 0.0625;

// A pack has a price and grants no PIPs, while a reward has a price of 0 and carries the PIPs it
// gives.
UpgradeCard pack(const char* name, int price) { return {name, price, 0}; }
UpgradeCard reward(int pips) { return {UpgradeCard::REWARD, 0, pips}; }

// The counts line, left to right: icon and count of each type, then the balance.
struct CountDef {
    const char* icon;
    int count;  // index into the counts, which are kept add-tiles, add-time, collapse
};
// Display order differs from storage order: collapse is drawn first but its count lives at index
// 2.
constexpr std::array<CountDef, 3> kCountOrder = {CountDef{"boost_collapse_icon", 2}, CountDef{"boost_addlayer_icon", 0},
                                                 CountDef{"boost_addtime_icon", 1}};
// The order must match CountDef::count, because updateCounts() uses one index for both the type
// name and its text field.
const std::array<std::string, 3> kTypes = {"addtiles", "addtime", "collapse"};

}  // namespace

// clang-format off
const std::array<std::vector<UpgradeCard>, 8> Upgrades::upgrades = {{
    {pack("addtiles-1x", 15), pack("addtime-1x", 25), pack("collapse-1x", 75), reward(250),
     pack("addtiles-5x", 50), pack("addtime-5x", 100), pack("collapse-5x", 250),
     pack("addtiles-10x", 80), pack("addtime-10x", 150), pack("collapse-10x", 400)},
    {pack("addtiles-1x", 20), pack("addtime-1x", 40), pack("collapse-1x", 90), reward(375),
     pack("addtiles-5x", 75), pack("addtime-5x", 150), pack("collapse-5x", 375),
     pack("addtiles-10x", 120), pack("addtime-10x", 225), pack("collapse-10x", 600)},
    {reward(750), pack("addtiles-5x", 100), pack("addtime-5x", 200), pack("collapse-5x", 500),
     pack("addtiles-10x", 160), pack("addtime-10x", 300), pack("collapse-10x", 800),
     pack("addtiles-20x", 240), pack("addtime-20x", 500), pack("collapse-20x", 1200)},
    {reward(1500), pack("addtiles-5x", 125), pack("addtime-5x", 250), pack("collapse-5x", 625),
     pack("addtiles-10x", 200), pack("addtime-10x", 375), pack("collapse-10x", 1000),
     pack("addtiles-20x", 300), pack("addtime-20x", 625), pack("collapse-20x", 1500)},
    {reward(3000), pack("addtiles-5x", 150), pack("addtime-5x", 300), pack("collapse-5x", 750),
     pack("addtiles-10x", 240), pack("addtime-10x", 450), pack("collapse-10x", 1200),
     pack("addtiles-20x", 360), pack("addtime-20x", 750), pack("collapse-20x", 1800)},
    {reward(3000), pack("addtiles-5x", 150), pack("addtime-5x", 300), pack("collapse-5x", 750),
     pack("addtiles-10x", 240), pack("addtime-10x", 450), pack("collapse-10x", 1200),
     pack("addtiles-20x", 360), pack("addtime-20x", 750), pack("collapse-20x", 1800)},
    {reward(4000), pack("addtiles-5x", 200), pack("addtime-5x", 400), pack("collapse-5x", 1000),
     pack("addtiles-10x", 320), pack("addtime-10x", 600), pack("collapse-10x", 1600),
     pack("addtiles-20x", 480), pack("addtime-20x", 1000), pack("collapse-20x", 2400)},
    {reward(5000), pack("addtiles-5x", 200), pack("addtime-5x", 400), pack("collapse-5x", 1000),
     pack("addtiles-10x", 320), pack("addtime-10x", 600), pack("collapse-10x", 1600),
     pack("addtiles-20x", 480), pack("addtime-20x", 1000), pack("collapse-20x", 2400)},
}};

const std::vector<UpgradeCard> Upgrades::puzzleUpgrades = {
    pack("addtiles-1x", 30), pack("addtime-1x", 50), pack("collapse-1x", 150), reward(1000),
    pack("addtiles-5x", 125), pack("addtime-5x", 250), pack("collapse-5x", 625),
    pack("addtiles-10x", 200), pack("addtime-10x", 375), pack("collapse-10x", 1000)};
// clang-format on

const std::array<int, 8> Upgrades::max = {25, 25, 50, 75, 100, 200, 300, 500};

// Stores its arguments and builds nothing visible; init() creates the children.
Upgrades::Upgrades(CardCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc,
                   std::function<bool()> rewardReady, std::string deviceId)
    : Menu(MenuArgs{.h = HEADER, .f = [] {}, .ba = std::move(ba), .btncallbacks = std::move(btnc)}),
      cardCallback_(std::move(f)),
      rewardReady_(std::move(rewardReady)),
      deviceId_(std::move(deviceId)),
      serviceAddress_(Constants::REDEEM_HOST) {}

Upgrades::~Upgrades() {
    // The service may already have spent the code: let the answer arrive and
    // credit it. The retired ticket keeps it from calling back into this panel.
    redeem_.release();
}

std::string Upgrades::balanceText(int bank) { return "PIPS: " + PipBalance::sixDigits(bank); }

// Groups of 0 or less share the first table, group 3 reads index 2, and group 9 is past the end
// and gets the empty table. The reference points at static data, so it outlives the call.
const std::vector<UpgradeCard>& Upgrades::tableFor(bool puzzle, int group) {
    static const std::vector<UpgradeCard> kNone;
    if (puzzle) return puzzleUpgrades;
    const int index = group <= 0 ? 0 : group - 1;
    return index < static_cast<int>(upgrades.size()) ? upgrades[static_cast<size_t>(index)] : kNone;
}

// Uses the same index rule as tableFor(), so a group has either both a table and a cap or neither.
// Without a cap, applyCardStates() disables every pack.
std::optional<int> Upgrades::capFor(bool puzzle, int group) {
    if (puzzle) return puzzleMax;
    const int index = group <= 0 ? 0 : group - 1;
    if (index >= static_cast<int>(max.size())) return std::nullopt;
    return max[static_cast<size_t>(index)];
}

// The order matters: the cards give the width of the background, the filled counts line gives its
// height, and the scroller needs the finished strip's width.
void Upgrades::init() {
    const bool puzzle = Common::Data && Common::Data->isPuzzleMode();
    const int group = Common::Data ? Common::Data->CurrentGroupIndex : 0;
    cards_ = tableFor(puzzle, group);
    cap_ = capFor(puzzle, group);
    const double g = gap(), u = unit();

    window_ = &addOwnedChild(std::make_unique<engine::Container>());
    makeCards();
    // Room for three and a half cards plus spacing, so a longer strip shows a card cut off at the
    // edge.
    makeBackground(3.5 * cardW_ + 6 * u);
    const double bgW = bgWidth();

    title_ = &addText(HEADER, "FixedSysE", static_cast<float>(hdrFontSize), Common::getLevelTypeColorCode(), bgW, 1);
    title_->setShadow(PanelParts::headerShadow());
    hdrtxt = title_;
    makeCountsLine();
    // Fills the texts before the line's height is read below, since the fields size themselves to
    // their text.
    updateCounts();

    const double lineH = line_->height();
    // Seven gaps in all: one above the title, one between title and counts, three inside the
    // window and two below it.
    setBgHeightCentred(g + title_->height() + g + lineH + g + cardH_ + 4 * g);
    placeTop(*title_, bgTop() + g);
    line_->setY(static_cast<float>(std::round(bottomOf(*title_) + g)));
    window_->setPosition(static_cast<float>(-bgW / 2), static_cast<float>(line_->y() + lineH));
    // The window starts directly under the counts line. Its clip leaves one gap above the cards,
    // where the strip is placed, and two below them.
    window_->setClipRect(engine::Rect{0, 0, static_cast<float>(bgW), static_cast<float>(cardH_ + 3 * g)});
    strip_->setPosition(static_cast<float>(std::round(u)), static_cast<float>(g));

    const double stripW = strip_->width();
    // A drag may overshoot the settled range. With a background of 400, a strip of 1000 and a unit
    // of 10, dragging runs from -700 to 100 and settling from -610 to 10.
    const StripBounds bounds{.dragMin = bgW - stripW - 100,
                             .dragMax = 100,
                             .settleMax = std::round(u),
                             .settleMin = std::round(bgW - stripW - u)};
    // The cards take no touches themselves, so the scroller's tap callback is how a press reaches
    // them.
    scroller_ = std::make_unique<StripScroller>(*window_, *strip_, scope, bounds,
                                                [this](const engine::Touch& t) { tapped(t); });
    initButtons();
}

void Upgrades::makeCards() {
    strip_ = &window_->addOwnedChild(std::make_unique<engine::Container>());
    // An invisible quad below the cards, given the strip's full size at the end, so that the
    // spaces between cards belong to the touch area too.
    hitArea_ = &strip_->addOwnedChild(std::make_unique<engine::Quad>(1, 1));
    hitArea_->setAlpha(0);

    std::vector<std::unique_ptr<GameButton>> made;
    for (const UpgradeCard& card : cards_) {
        engine::TextureRef texture = Assets::getTexture(card.textureName());
        auto button = std::make_unique<GameButton>(texture, "", texture, Constants::DEFAULTSMOOTHING, 1);
        const double tw = texture ? texture->width() : kFallbackCardWidth;
        const double th = texture ? texture->height() : kFallbackCardHeight;
        button->setScale(kCardScale);
        // The press shrinks the card about this point.
        button->setPivot(static_cast<float>(0.375 * tw), static_cast<float>(0.375 * th));
        // The strip takes the touches: a drag must not press the card it started on.
        button->setTouchable(false);
        // The first card's size stands for all of them in the layout, so the cards of a table
        // should share one texture size.
        if (made.empty()) {
            cardW_ = tw * kCardScale;
            cardH_ = th * kCardScale;
        }
        made.push_back(std::move(button));
    }
    // Without cards the fallback size still gives init() a sensible background and window.
    if (made.empty()) {
        cardW_ = kFallbackCardWidth * kCardScale;
        cardH_ = kFallbackCardHeight * kCardScale;
    }
    // Each step is a card, an eighth of a card and one unit. With a card width of 81 and a unit of
    // 10 the pitch is 101.125, and the third card's left edge is at 212.375.
    const double pitch = 1.125 * cardW_ + unit();
    for (size_t k = 0; k < made.size(); ++k) {
        const double left = static_cast<double>(k) * pitch + 0.125 * cardW_;
        // An object's position is where its pivot lands, so the scaled pivot is added to put the
        // card's left edge at `left` and its top at 0.
        made[k]->setPosition(static_cast<float>(left + made[k]->pivotX() * kCardScale),
                             made[k]->pivotY() * kCardScale);
        // Kept in table order although the strip receives the cards in reverse: cardButtons_[i]
        // must stay the button of cards_[i]. The strip owns the buttons; these are plain pointers.
        cardButtons_.push_back(made[k].get());
    }
    // The first card is drawn over the second, and so on.
    for (auto it = made.rbegin(); it != made.rend(); ++it) strip_->addOwnedChild(std::move(*it));
    // The left edge of the last card. Adding its width and an eighth more gives the right margin
    // the same size as the left: ten cards of width 81 with a unit of 10 make a strip of 1011.375.
    const double last = made.empty() ? 0.0 : static_cast<double>(made.size() - 1) * pitch + 0.125 * cardW_;
    const double stripW = made.empty() ? 0.0 : last + cardW_ + 0.125 * cardW_;
    // An empty strip still gets a width of 1, so the quad is never given a zero width.
    hitArea_->setSize(static_cast<float>(std::max(stripW, 1.0)), static_cast<float>(cardH_));
}

void Upgrades::makeCountsLine() {
    line_ = &addOwnedChild(std::make_unique<engine::Container>());
    line_->setTouchable(false);
    // Each field grows with its text, so layoutCountsLine() has to run again whenever a number
    // changes.
    auto text = [this] {
        auto field = std::make_unique<engine::TextField>(0, 0, "", "FixedSysE", 32, engine::Color::rgb(COUNT_GREY));
        field->setAutoSize(engine::AutoSize::Both);
        field->setVAlign(engine::VAlign::Top);
        return field;
    };
    for (const CountDef& def : kCountOrder) {
        auto icon = std::make_unique<GameImage>(Assets::getTexture(def.icon));
        icon->setScale(static_cast<float>(Constants::BOOSTMENUBASESCALE / 2));
        icon->setAlpha(0.75f);
        // Children are added in display order but stored by count index, so counts_[i] always goes
        // with kTypes[i].
        icons_[static_cast<size_t>(def.count)] = &line_->addOwnedChild(std::move(icon));
        counts_[static_cast<size_t>(def.count)] = &line_->addOwnedChild(text());
    }
    baltxt_ = &line_->addOwnedChild(text());
}

// Walks the children in the order they were added, placing each after the one before with half a
// unit between them, then centres the whole line on x = 0.
void Upgrades::layoutCountsLine() {
    const double half = unit() / 2;
    const double textH = baltxt_->height();
    double x = 0;
    for (int i = 0; i < line_->numChildren(); ++i) {
        engine::DisplayObject& o = *line_->getChildAt(i);
        // Icons are centred on the texts' line.
        const bool isIcon = dynamic_cast<GameImage*>(&o) != nullptr;
        o.setPosition(static_cast<float>(std::round(x)), isIcon ? static_cast<float>(std::round((textH - o.height()) / 2)) : 0);
        x += o.width() + half;
    }
    // Takes off the spacing added after the last child, which would otherwise push the line off
    // centre.
    const double w = std::max(0.0, x - half);
    line_->setX(static_cast<float>(std::round(-w / 2)));
}

// Rereads everything from the player data and so can be called at any time; before the panel is
// built it does nothing. Without player data the balance and counts show as zero.
void Upgrades::updateCounts() {
    if (!built()) return;
    const int bank = Common::Data ? Common::Data->Bank : 0;
    baltxt_->setText(balanceText(bank));
    for (size_t i = 0; i < kTypes.size(); ++i) {
        const int n = Common::Data ? Common::Data->getPaidPowerUpCount(kTypes[i]) : 0;
        counts_[i]->setText(std::to_string(n));
        // With a cap of 25, a count of 25 takes the cap colour and 24 stays grey. Without a cap
        // the count is always grey.
        counts_[i]->setColor(engine::Color::rgb(cap_ && n >= *cap_ ? COUNT_AT_CAP : COUNT_GREY));
    }
    // After the texts, because new numbers change the widths that the positions depend on.
    layoutCountsLine();
    applyCardStates();
}

// A reward card depends only on the video being ready. A pack needs player data, enough PIPs, and
// room under the cap for its whole size.
void Upgrades::applyCardStates() {
    if (cards_.size() != cardButtons_.size()) return;
    const int bank = Common::Data ? Common::Data->Bank : 0;
    for (size_t i = 0; i < cards_.size(); ++i) {
        const UpgradeCard& card = cards_[i];
        bool enabled = false;
        if (card.isReward()) {
            enabled = rewardReady();
        } else if (Common::Data) {
            // Held as long long so that adding the pack size cannot overflow an int.
            const long long held = Common::Data->getPaidPowerUpCount(card.boostType());
            // With a cap of 25 and 21 held, a pack of 5 would reach 26 and is disabled, while a
            // pack of 1 is still offered.
            enabled = bank >= card.requiredPips && cap_ && held + card.packSize() <= *cap_;
        }
        GameButton& button = *cardButtons_[i];
        // Skips a card whose enabled flag and filter both match already, so a refresh does not
        // build a new filter for each grey card. The filter is checked too because a new button
        // has none, whatever its flag says.
        if (button.enabled() == enabled && (button.filter() != nullptr) != enabled) continue;
        button.setEnabled(enabled);
        if (enabled) {
            button.setFilter(nullptr);
        } else {
            auto grey = std::make_shared<engine::ColorMatrixFilter>();
            // A saturation of -1 removes the colour entirely.
            grey->adjustSaturation(-1);
            button.setFilter(std::move(grey));
        }
    }
}

void Upgrades::tapped(const engine::Touch& touch) {
    // Point and card bounds are both taken in the strip's own coordinates, so the test holds
    // however far the strip is scrolled.
    const engine::Point p = touch.getLocation(*strip_);
    for (size_t i = 0; i < cardButtons_.size(); ++i) {
        const GameButton& card = *cardButtons_[i];
        if (card.enabled() && card.getBounds(strip_).contains(p)) press(i);
    }
}

void Upgrades::press(size_t index) {
    GameButton& card = *cardButtons_[index];
    // Two runs of 0.0625 s, the second reversed, take the card down and back in 0.125 s; the
    // callback is called only then. The index is captured rather than the card, and looks it up in
    // cards_ at that moment.
    scope.tween(card, kPressSeconds,
                {.transition = "linear", .repeatCount = 2, .reverse = true, .onComplete = [this, index] {
                     // Copies: the owner may drop the panel while it handles the card.
                     auto f = cardCallback_;
                     const UpgradeCard chosen = cards_[index];
                     if (f) f(chosen);
                 }})
        .scaleTo(kPressedScale)
        .release();
}

// Each call takes a new ticket number, and its answer calls back only while that number is still
// the current one. Crediting PIPs does not depend on the ticket.
void Upgrades::redeemInGameCode(const std::string& code, SuccessCallback success, FailedCallback failed) {
    if (!CodeRedemption::longEnough(code)) {
        // This failure is reported inside the call. It also leaves the ticket alone, so a
        // redemption already in flight can still answer.
        if (failed) failed("");
        return;
    }
    // If the first call holds 1 and a second raises the counter to 2, the first answer finds 2 and
    // stays silent.
    const uint64_t mine = ++*redeemTicket_;
    // The weak pointer does not keep the counter alive, so a lock that fails tells the answer that
    // the panel is gone.
    std::weak_ptr<uint64_t> ticket = redeemTicket_;
    // A newer call replaces the pending one: the older answer still credits what
    // it grants, but calls nobody back.
    redeem_.release();
    redeem_ = engine::services().http().post(
        CodeRedemption::url(serviceAddress_, Constants::TD_GAMEAPI_ID), CodeRedemption::headers(),
        CodeRedemption::body(code, deviceId_),
        [this, ticket, mine, success = std::move(success), failed = std::move(failed)](const engine::HttpResponse& r) {
            const CodeRedemption::Answer answer = CodeRedemption::read(r);
            // Up to the ticket check only the answer and the shared player data are used, because
            // the panel may no longer exist; nothing here may touch a member. A redeemed answer
            // with 0 PIPs credits nothing but still counts as a success below.
            if (answer.outcome == CodeRedemption::Outcome::Redeemed && answer.pips > 0 && Common::Data) {
                Common::Data->updateBank(answer.pips);
                // At once: a redeemed code must not be lost if the game ends now.
                Common::Data->savePlayerData();
            }
            const std::shared_ptr<uint64_t> current = ticket.lock();
            // From here on `this` is known to be alive, so members may be used again.
            if (!current || *current != mine) return;
            switch (answer.outcome) {
                case CodeRedemption::Outcome::Redeemed:
                    // Before the success callback, so the owner finds the new balance and card
                    // states already shown.
                    updateCounts();
                    if (success) success();
                    return;
                case CodeRedemption::Outcome::Refused:
                    if (failed) failed(answer.message);
                    return;
                case CodeRedemption::Outcome::NoAnswer:
                    // An empty message, as for a code that is too short: there is no text from the
                    // service to show.
                    if (failed) failed("");
                    return;
            }
        });
}

}  // namespace quiblo
