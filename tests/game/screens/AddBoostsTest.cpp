// The plain boost shop: its texts, the balance check before a purchase is asked for, the refresh, the shared columns.
#include "engine/display/TextField.h"
#include "game/AddBoosts.h"
#include "game/core/GameImage.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace quiblo {
namespace {

using testing::kGap;
using testing::ScreenTest;

class AddBoostsTest : public ScreenTest {
protected:
    // Purchase requests and the two bottom buttons report into the same pressed list, so a test
    // sees which of them fired and in what order.
    AddBoosts& open() {
        return show(Menu::make<AddBoosts>(recordsActions(),
                                          std::vector<ButtonSlot>{ButtonSpec{"BACK", 150}, ButtonSpec{"ADD PIPS", 220}},
                                          std::vector<ButtonHandler>{records("back"), records("addpips")}));
    }
    // What "888" measures in the counts' font: the width of the count column.
    double placeholderWidth() const {
        // The font and size must match those of the counts, or the column positions expected below
        // would be off. Auto-sizing is needed because the field starts with a zero box, whose
        // width says nothing about the text.
        engine::TextField probe(0, 0, "888", "FixedSys36Reg", 36);
        probe.setAutoSize(engine::AutoSize::Both);
        return probe.width();
    }
};

TEST_F(AddBoostsTest, TheHeaderAndBalanceLineAreUpperCaseWithSixDigits) {
    Common::Data->Bank = 1250;
    AddBoosts& a = open();
    EXPECT_EQ(a.titleField()->text(), "ADD BOOSTS USING PIPS");
    EXPECT_EQ(a.balance()->text(), "PIP BALANCE: 001250");
    EXPECT_EQ(a.buyButton(0)->text(), "5 FOR 500");
    EXPECT_EQ(a.buyButton(1)->text(), "5 FOR 1000");
    EXPECT_EQ(a.buyButton(2)->text(), "5 FOR 2500");
    // Six digits is a minimum and not a limit: 0 is padded to 000000, while an eight-digit balance
    // is written in full.
    EXPECT_EQ(AddBoosts::balanceText(0), "PIP BALANCE: 000000");
    EXPECT_EQ(AddBoosts::balanceText(12345678), "PIP BALANCE: 12345678");
}

TEST_F(AddBoostsTest, APressAsksForAPurchaseOnlyWhenTheBankCoversIt) {
    const struct {
        int row;
        int price;
        const char* action;
    } offers[] = {{0, 500, "buy-addtiles"}, {1, 1000, "buy-addtime"}, {2, 2500, "buy-collapse"}};
    for (const auto& o : offers) {
        SCOPED_TRACE(o.action);
        // Presses pile up in the list, so it is emptied for each offer; otherwise the first
        // purchase would still be there in the second round.
        pressed.clear();
        // For the first row this means a bank of 499 against a price of 500.
        Common::Data->Bank = o.price - 1;
        AddBoosts& a = open();
        tap(*a.buyButton(o.row));
        EXPECT_TRUE(pressed.empty()) << "one PIP short sends nothing";
        EXPECT_TRUE(a.buyButton(o.row)->enabled()) << "the button stays enabled";
        // The bank changes while the same shop stays open, and the next tap goes through. The
        // balance is therefore compared at the moment of the press, not when the shop is built.
        Common::Data->Bank = o.price;
        tap(*a.buyButton(o.row));
        EXPECT_EQ(pressed, std::vector<std::string>{o.action});
    }
}

TEST_F(AddBoostsTest, AfterThePurchaseTheRefreshShowsTheNewBalanceAndCount) {
    Common::Data->Bank = 500;
    // The counts are set before the shop opens because it reads them while it is being built.
    Common::Data->PaidPowerUps = {{"addtiles", 10}, {"addtime", 3}, {"collapse", 0}};
    AddBoosts& a = open();
    EXPECT_EQ(a.count(0)->text(), "10");
    EXPECT_EQ(a.count(1)->text(), "3");
    EXPECT_EQ(a.count(2)->text(), "0");
    tap(*a.buyButton(0));
    // A press only asks for the purchase; the charge and the new boosts come from the owner's call
    // below.
    ASSERT_EQ(pressed, std::vector<std::string>{"buy-addtiles"});
    // The owner charges the pack at the shop's price, then refreshes.
    ASSERT_TRUE(Common::Data->redeemCoinPowerUp("addtiles", 5, true));
    EXPECT_EQ(a.balance()->text(), "PIP BALANCE: 000500") << "read only at build and on updateCounts";
    a.updateCounts();
    // The refresh reads both figures anew: 500 - 500 leaves 0 PIPs, and 10 + 5 gives 15 boosts.
    EXPECT_EQ(a.balance()->text(), "PIP BALANCE: 000000");
    EXPECT_EQ(a.count(0)->text(), "15");
}

TEST_F(AddBoostsTest, TheRowsShareThreeColumnsMeasuredOnThePlaceholder) {
    AddBoosts& a = open();
    const double s = 144.0 / 4;  // a quarter of the tile width
    const double icon = 72 * 0.5;
    const double count = placeholderWidth();
    const double collapseButton = Menu::widthOf(*a.buyButton(2));
    EXPECT_NEAR(collapseButton, 260 * 0.8, 1.0);
    // A row is icon 36, gap 36, count, gap 36 and button 208, so it starts at minus half of count
    // + 316. The third button's width is used for the three rows, which gives them one common left
    // edge whatever their own buttons measure.
    const double iconX = -(count + s + icon + s + collapseButton) / 2;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(a.icon(i)->x(), iconX, 1e-3);
        EXPECT_NEAR(a.count(i)->x(), iconX + icon + s, 1e-3);
        EXPECT_NEAR(a.buyButton(i)->x(), iconX + icon + s + count + s, 1e-3);
        // Icon and count centred on the button.
        const double mid = a.buyButton(i)->y() + Menu::heightOf(*a.buyButton(i)) / 2;
        EXPECT_NEAR(a.icon(i)->y() + a.icon(i)->height() / 2, mid, 0.5);
        EXPECT_NEAR(a.count(i)->y() + a.count(i)->height() / 2, mid, 0.5);
    }
    EXPECT_FLOAT_EQ(a.buyButton(0)->y(), 0);
    // The row step is the scaled button height, 64 * 0.8 = 51.2, plus one gap.
    EXPECT_NEAR(a.buyButton(1)->y(), 64 * 0.8 + kGap, 1e-3);
    EXPECT_NEAR(a.buyButton(2)->y(), 2 * (64 * 0.8 + kGap), 1e-3);
}

TEST_F(AddBoostsTest, TheBackgroundIsTheHeaderAndSixGapsWideAndCentred) {
    AddBoosts& a = open();
    EXPECT_NEAR(a.bgWidth(), a.titleField()->width() + 6 * kGap, 1e-3);
    const engine::Rect bg = a.backgroundRect();
    EXPECT_NEAR(bg.x + bg.width / 2, 0, 0.5);
    EXPECT_NEAR(bg.y + bg.height / 2, 0, 0.5);
    // Header, balance and rows one gap apart from the top down.
    EXPECT_NEAR(a.titleField()->bounds().y, bg.y + kGap, 0.5);
    EXPECT_NEAR(a.balance()->bounds().y, a.titleField()->bounds().y + a.titleField()->height() + kGap, 0.5);
    EXPECT_NEAR(a.content()->bounds().y, a.balance()->bounds().y + a.balance()->height() + kGap, 0.5);
    ASSERT_EQ(a.buttons().size(), 2u);
    tap(*a.buttons()[1]);
    EXPECT_EQ(pressed, std::vector<std::string>{"addpips"});
}

TEST_F(AddBoostsTest, ACountWiderThanTheColumnIsNarrowedToFitIt) {
    // The three counts cover ten digits, exactly the placeholder's text, and a single digit.
    Common::Data->PaidPowerUps = {{"addtiles", 2147483647}, {"addtime", 888}, {"collapse", 5}};
    Common::Data->Bank = 2147483647;
    AddBoosts& a = open();
    EXPECT_EQ(a.count(0)->text(), "2147483647");
    EXPECT_LE(a.count(0)->width(), placeholderWidth() + 1e-3);
    EXPECT_LT(a.count(0)->x() + a.count(0)->width(), a.buyButton(0)->x()) << "it never runs into the button";
    // The fitting only shrinks. A count that already fits is not stretched to fill the column.
    EXPECT_FLOAT_EQ(a.count(2)->scaleX(), 1.0f) << "a short count keeps its size";
    EXPECT_EQ(a.balance()->text(), "PIP BALANCE: 2147483647");
}

}  // namespace
}  // namespace quiblo
