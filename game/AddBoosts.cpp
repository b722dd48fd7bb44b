// AddBoosts: the three offer rows on shared columns, the balance check before a purchase is asked for.
#include "game/AddBoosts.h"

#include <cmath>
#include <memory>

#include "engine/display/Container.h"
#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/core/GameImage.h"
#include "game/data/GameData.h"
#include "game/ui/PanelParts.h"
#include "game/ui/PipBalance.h"
#include "game/ui/QuibloButton.h"

namespace quiblo {
namespace {

// Builds and runs a shop panel for boosts. kOffers holds what a row shows and AddBoosts::TYPES
// what it buys, matched by index with icons_, counts_ and buttons_. init creates the children,
// measures the columns while the counts still hold the placeholder, then calls updateCounts to
// write the player's numbers. A press goes through buy, which compares the price with the bank and
// passes a "buy-" action to the owner. The bank is not changed here, so the owner has to call
// updateCounts after charging.
struct Offer {
    const char* icon;
    const char* label;
    double width;
};
constexpr std::array<Offer, 3> kOffers = {Offer{"boost_addlayer_icon", "5 FOR 500", 240},
                                          Offer{"boost_addtime_icon", "5 FOR 1000", 260},
                                          Offer{"boost_collapse_icon", "5 FOR 2500", 260}};

// The columns are measured on this, the widest count the design expects.
const char* const kPlaceholder = "888";

}  // namespace

// Same order as kOffers: moving an entry in one list alone would make a button sell a boost other
// than its label says.
const std::array<std::string, 3> AddBoosts::TYPES = {"addtiles", "addtime", "collapse"};

// Only stores its arguments; the child pointers stay null until init. actionCallback belongs to
// the base class, so it is assigned in the body, not in the initialiser list.
AddBoosts::AddBoosts(ActionCallback f, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc)
    : Menu(MenuArgs{.h = HEADER, .f = [] {}, .ba = std::move(ba), .btncallbacks = std::move(btnc)}) {
    actionCallback = std::move(f);
}

AddBoosts::~AddBoosts() = default;

std::string AddBoosts::balanceText(int bank) { return "PIP BALANCE: " + PipBalance::sixDigits(bank); }

void AddBoosts::buy(const std::string& type) {
    if (!Common::Data) return;
    const int price = Common::Data->getCoinPowerUpCost(type, 5, true);
    // A negative price sends nothing, and a bank equal to the price is enough: at a price of 500,
    // 499 stops here and 500 goes on.
    if (price < 0 || Common::Data->Bank < price) return;
    // A copy: the owner may drop the panel while it handles the action.
    if (auto f = actionCallback) f("buy-" + type);
}

void AddBoosts::fitCount(engine::TextField& field) {
    // A count wider than the column the placeholder measured is narrowed to fit it.
    const double base = Constants::MENUTEXTBASESCALE;
    // Back to the base scale before measuring, or a count narrowed earlier would be measured at
    // its reduced size. With base 0.5, a column of 30 and a width of 40, the scale becomes 0.375.
    field.setScale(static_cast<float>(base));
    const double w = field.width();
    if (w > countColumn_ && countColumn_ > 0) field.setScale(static_cast<float>(base * countColumn_ / w));
}

void AddBoosts::updateCounts() {
    if (!built()) return;
    const int bank = Common::Data ? Common::Data->Bank : 0;
    baltxt_->setText(balanceText(bank));
    for (size_t i = 0; i < TYPES.size(); ++i) {
        const int n = Common::Data ? Common::Data->getPaidPowerUpCount(TYPES[i]) : 0;
        counts_[i]->setText(std::to_string(n));
        // After setText, because the width depends on the digits, and before setY, because
        // narrowing also changes the height used for centring.
        fitCount(*counts_[i]);
        // Centred on its button, like the icon.
        counts_[i]->setY(static_cast<float>(buttons_[i]->y() + (heightOf(*buttons_[i]) - counts_[i]->height()) / 2));
    }
}

void AddBoosts::init() {
    const double g = gap();
    const double ts = Constants::MENUTEXTBASESCALE;

    auto title = std::make_unique<engine::TextField>(0, 0, upper(strHeader), "FixedSysE", static_cast<float>(hdrFontSize),
                                                     engine::Color::rgb(Common::getLevelTypeColorCode()));
    title->setAutoSize(engine::AutoSize::Both);
    title->setVAlign(engine::VAlign::Top);
    title->setShadow(PanelParts::headerShadow());
    title->setScale(static_cast<float>(ts));
    title->setTouchable(false);
    // Measured before makeBackground, since the background takes its width from the title plus six
    // gaps.
    const double titleWidth = title->width();

    makeBackground(titleWidth + 6 * g);
    title_ = &addOwnedChild(std::move(title));
    title_->setX(static_cast<float>(std::round(-titleWidth / 2)));
    hdrtxt = title_;
    // Left empty here; updateCounts fills it in before stack arranges the column.
    baltxt_ = &addText("", "FixedSys36Reg", 36, 0x777777, bgWidth() - 2 * g, ts);

    content_ = &addOwnedChild(std::make_unique<engine::Container>());
    const std::string colour = Common::getLevelTypeColor();
    for (size_t i = 0; i < kOffers.size(); ++i) {
        auto icon = std::make_unique<GameImage>(Assets::getTexture(kOffers[i].icon));
        icon->setScale(static_cast<float>(Constants::BOOSTMENUBASESCALE));
        icon->setTouchable(false);
        icons_[i] = &content_->addOwnedChild(std::move(icon));

        auto count = std::make_unique<engine::TextField>(0, 0, kPlaceholder, "FixedSys36Reg", 36,
                                                         engine::Color::rgb(0x666666));
        count->setAutoSize(engine::AutoSize::Both);
        count->setHAlign(engine::HAlign::Left);
        count->setVAlign(engine::VAlign::Top);
        count->setScale(static_cast<float>(ts));
        count->setTouchable(false);
        counts_[i] = &content_->addOwnedChild(std::move(count));

        auto button = std::make_unique<QuibloButton>(colour, kOffers[i].label, kOffers[i].width);
        button->setScale(static_cast<float>(Constants::MENUBTNBASESCALE));
        // The type is captured by value, so the handler does not depend on the loop variable.
        button->setOnPress([this, type = TYPES[i]] { buy(type); });
        buttons_[i] = &content_->addOwnedChild(std::move(button));
        focus_.add(*buttons_[i]);
    }

    // Three shared columns, measured on the placeholders: icons, counts, buttons.
    const double s = Constants::TILERECT.width / 4;
    // Half the last row's total width, negated, centres the row on x = 0. With icon 40, count 30,
    // button 130 and s = 24 the total is 248, so the icons start at -124, the counts at -60 and
    // the buttons at -6, ending at 124.
    const double iconX = -(counts_[2]->width() + s + icons_[2]->width() + s + widthOf(*buttons_[2])) / 2;
    const double countX = iconX + icons_[0]->width() + s;
    // Must be read while the field still shows the placeholder; fitCount uses it as the limit from
    // then on.
    countColumn_ = counts_[0]->width();
    const double buttonX = countX + countColumn_ + s;
    double top = 0;
    for (size_t i = 0; i < kOffers.size(); ++i) {
        // The button's height sets the row's height. Counts get only their x here, as their y
        // depends on the final text and is set in updateCounts.
        const double h = heightOf(*buttons_[i]);
        buttons_[i]->setPosition(static_cast<float>(buttonX), static_cast<float>(top));
        icons_[i]->setPosition(static_cast<float>(iconX), static_cast<float>(top + (h - icons_[i]->height()) / 2));
        counts_[i]->setX(static_cast<float>(countX));
        top += h + g;
    }
    updateCounts();

    stack({blockOf(*title_), blockOf(*baltxt_), blockOf(*content_)});
    initButtons();
}

}  // namespace quiblo
