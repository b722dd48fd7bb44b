// Rating, Winner, Credits and AddPIPs: their texts, layout rules and the actions their own controls send.
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/lifecycle/NullLifecycle.h"
#include "game/AddPIPs.h"
#include "game/Credits.h"
#include "game/Rating.h"
#include "game/Winner.h"
#include "game/core/GameButton.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace quiblo {
namespace {

using testing::kGap;
using testing::ScreenTest;

// Builds each dialog with one owner-supplied button, shows it, then checks its texts and positions
// and taps its controls. Two routes lead into the shared list `pressed`: the dialog's own controls
// report through the recordsActions() argument, and the owner's row reports through handlers made
// by records(). The list grows in tap order, so one comparison at the end checks both who reported
// and in what sequence. Global state such as the game mode or the bank balance is set before the
// dialog is built.
class DialogsTest : public ScreenTest {
protected:
    // A row of one slot, so buttons()[0] is the owner's button in these dialogs, while their own
    // controls are reached through named getters such as remindButton().
    std::vector<ButtonSlot> row(std::string label, double width) { return {ButtonSpec{std::move(label), width}}; }
};

TEST_F(DialogsTest, RatingSendsItsTwoAnswersAndTheOwnersRowItsOwn) {
    Rating& r = show(Menu::make<Rating>(recordsActions(), row("NO THANKS", 240),
                                        std::vector<ButtonHandler>{records("never")}));
    EXPECT_TRUE(r.isAlert);
    EXPECT_EQ(r.header()->text(), "THANK YOU");
    EXPECT_NEAR(r.bgWidth(), 480, 1e-3) << "960 x 0.75 x 2/3";
    // The taps follow neither the layout nor the declaration order; the expected list must repeat
    // exactly this sequence.
    tap(*r.remindButton());
    tap(*r.rateNowButton());
    tap(*r.buttons()[0]);
    EXPECT_EQ(pressed, (std::vector<std::string>{"later", "ratenow", "never"}));
}

TEST_F(DialogsTest, RatingStacksRateNowAboveRemindMeOneGapApart) {
    const Rating& r = show(Menu::make<Rating>(recordsActions(), row("NO THANKS", 240), std::vector<ButtonHandler>{}));
    const QuibloButton& now = *r.rateNowButton();
    const QuibloButton& later = *r.remindButton();
    EXPECT_EQ(now.text(), "RATE NOW");
    EXPECT_EQ(later.text(), "REMIND ME");
    EXPECT_NEAR(centreX(now), 0, 0.5);
    EXPECT_NEAR(centreX(later), 0, 0.5);
    // y is a button's top edge, so the upper button's height is added to get from its top to the
    // space between the two.
    EXPECT_NEAR(later.y() - (now.y() + Menu::heightOf(now)), kGap, 1e-3);
    const engine::Rect bg = r.backgroundRect();
    // Three gaps stay free between the lower button and the bottom edge of the background,
    // measured from bottom to bottom.
    EXPECT_NEAR(bg.y + bg.height - (later.y() + Menu::heightOf(later)), 3 * kGap, 1.0);
}

TEST_F(DialogsTest, WinnerInTimedModeShowsTheTimedMessageAndNoHat) {
    // The mode has to be in place before the panel is built, because nothing afterwards asks the
    // panel to refresh its message or hat.
    Common::Data->changeGameMode(Constants::GAMEMODE_TIMED);
    Winner& w = show(Menu::make<Winner>(recordsActions(), row("OK", 120), std::vector<ButtonHandler>{records("ok")}));
    // The message constant is compared after upper-casing, so it may be written in any case.
    EXPECT_EQ(w.message()->text(), Menu::upper(Winner::MESSAGE_TIMED));
    EXPECT_EQ(w.hat(), nullptr);
    tap(*w.twitterButton());
    tap(*w.facebookButton());
    tap(*w.buttons()[0]);
    EXPECT_EQ(pressed, (std::vector<std::string>{"twitter", "facebook", "ok"}));
}

TEST_F(DialogsTest, WinnerInPuzzleModeShowsTheHolidayMessageUnderTheHat) {
    Common::Data->changeGameMode(Constants::GAMEMODE_PUZZLE);
    const Winner& w = show(Menu::make<Winner>(recordsActions(), row("OK", 120), std::vector<ButtonHandler>{}));
    EXPECT_EQ(w.message()->text(), Menu::upper(Winner::MESSAGE_PUZZLE));
    // Fatal on failure, because the lines below dereference the hat.
    ASSERT_NE(w.hat(), nullptr);
    EXPECT_EQ(w.hat()->texture(), Assets::getTexture("santa-hat"));
    EXPECT_FLOAT_EQ(w.hat()->scaleX(), 0.5f);
    // width() already includes the scale, so half of it added to x gives the drawn centre, which
    // must lie on the panel's origin.
    EXPECT_NEAR(w.hat()->x() + w.hat()->width() / 2, 0, 1e-3);
    EXPECT_NEAR(w.twitterButton()->y() - (w.hat()->y() + w.hat()->height()), kGap, 1e-3);
}

TEST_F(DialogsTest, WinnerPutsTheShareButtonsEitherSideOfTheCentre) {
    const Winner& w = show(Menu::make<Winner>(recordsActions(), row("OK", 120), std::vector<ButtonHandler>{}));
    const GameButton& t = *w.twitterButton();
    const GameButton& f = *w.facebookButton();
    EXPECT_FLOAT_EQ(t.scaleX(), 0.5f) << "SOCIALICONSCALE";
    const float bw = t.width();
    EXPECT_FLOAT_EQ(bw, 64) << "the 128-point icon at half size";
    // With bw = 64 the left icon covers -96 to -32 and the right one 32 to 96, which leaves one
    // icon width free around the centre.
    EXPECT_FLOAT_EQ(t.x(), -1.5f * bw);
    EXPECT_FLOAT_EQ(f.x(), 0.5f * bw);
    EXPECT_FLOAT_EQ(t.y(), f.y());
}

TEST_F(DialogsTest, CreditsNameThePeopleAndLinkTheirPages) {
    Credits& c = show(Menu::make<Credits>(recordsActions(), row("BACK", 150), std::vector<ButtonHandler>{records("back")}));
    const std::string text = c.messageField()->text();
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(text.rfind("A GAME BY ", 0), 0u);
    // The line breaks and brackets pin the order of the lines, while the text inside the brackets
    // is left open and can change without breaking the test.
    EXPECT_NE(text.find("\nMUSIC BY HARPLETON\n("), std::string::npos);
    EXPECT_NE(text.find(")\nPUBLISHED BY TANDEMIC\n"), std::string::npos);
    EXPECT_NEAR(c.bgWidth(), 480, 1e-3);
    const GameButton& composer = *c.composerButton();
    const GameButton& maker = *c.makerButton();
    EXPECT_EQ(composer.upTexture(), Assets::getTexture("social-youtube-harpleton"));
    EXPECT_EQ(maker.upTexture(), Assets::getTexture("tandemic"));
    EXPECT_NEAR(composer.x() + composer.width() / 2, 0, 1e-3);
    EXPECT_NEAR(maker.x() + maker.width() / 2, 0, 1e-3);
    // The icons are stacked on the same centre line, the composer's above the maker's.
    EXPECT_NEAR(maker.y() - (composer.y() + composer.height()), kGap, 1e-3);
    tap(composer);
    tap(maker);
    tap(*c.buttons()[0]);
    EXPECT_EQ(pressed, (std::vector<std::string>{"harpleton", "tandemic", "back"}));
}

TEST_F(DialogsTest, AddPipsShowsTheBalanceWithSixDigitsAndWatchSendsTheRewardVideo) {
    Common::Data->Bank = 1250;
    AddPIPs& p = show(Menu::make<AddPIPs>(recordsActions(), row("BACK", 150),
                                          std::vector<ButtonHandler>{records("back")}, /*rewardReady=*/true));
    EXPECT_EQ(p.header()->text(), "GET MORE PIPS");
    // The panel upper-cases what balanceText() returns, which is written "PIP Balance".
    EXPECT_EQ(p.balance()->text(), "PIP BALANCE: 001250");
    EXPECT_EQ(p.offer()->text(), "+500 PIPS");
    EXPECT_EQ(p.offer()->color(), engine::Color::rgb(0x999999));
    const QuibloButton& watch = *p.watchButton();
    EXPECT_FLOAT_EQ(watch.scaleX(), 0.8f) << "MENUBTNBASESCALE";
    EXPECT_NEAR(centreX(watch), 0, 0.5);
    EXPECT_NEAR(watch.y(), p.offer()->y() + p.offer()->height(), 1e-3) << "directly below its label";
    tap(watch);
    tap(*p.buttons()[0]);
    EXPECT_EQ(pressed, (std::vector<std::string>{"reward-video", "back"}));
    Common::Data->Bank = 1750;
    // Call this after changing Bank while the panel is open: the label is then written anew, and
    // 1750 becomes 001750.
    p.updateCounts();
    EXPECT_EQ(p.balance()->text(), "PIP BALANCE: 001750");
}

TEST_F(DialogsTest, WithNoVideoReadyWatchIsDisabledForGood) {
    // The last argument says that no reward video is ready; the handler list is empty because BACK
    // is not tapped here.
    AddPIPs& p = show(Menu::make<AddPIPs>(recordsActions(), row("BACK", 150), std::vector<ButtonHandler>{}, false));
    QuibloButton& watch = *p.watchButton();
    EXPECT_FALSE(watch.enabled());
    EXPECT_EQ(watch.currentImage().texture(), Assets::getTexture("btn-template-disabled"));
    // The single check at the end covers both taps, the one on the disabled button and the one
    // after it is enabled.
    tap(watch);
    watch.setEnabled(true);  // even enabled later, it has no reaction
    tap(watch);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(DialogsTest, BalancesPastSixDigitsAreWrittenInFull) {
    // Six digits are a minimum width, not a limit: 0 is padded to six zeros, 999999 fits exactly,
    // and larger values simply grow, up to the largest 32-bit signed integer.
    EXPECT_EQ(AddPIPs::balanceText(0), "PIP Balance: 000000");
    EXPECT_EQ(AddPIPs::balanceText(999999), "PIP Balance: 999999");
    EXPECT_EQ(AddPIPs::balanceText(1234567), "PIP Balance: 1234567");
    EXPECT_EQ(AddPIPs::balanceText(2147483647), "PIP Balance: 2147483647");
}

TEST_F(DialogsTest, TouchingTheAddPipsHeaderShowsTheDeviceIdWhereNativeAlertsExist) {
    // The services take ownership of the lifecycle, and the returned reference lets the test steer
    // it and inspect its message boxes. It must be installed before the header is tapped.
    auto& life = engine::services().setLifecycle(std::make_unique<engine::NullLifecycle>());
    life.messageBoxSupported = true;
    AddPIPs& p = show(Menu::make<AddPIPs>(recordsActions(), row("BACK", 150), std::vector<ButtonHandler>{}, true,
                                          "device-42"));
    tap(*p.header());
    ASSERT_EQ(life.openMessageBoxes().size(), 1u);
    EXPECT_EQ(life.openMessageBoxes().front().title, "ANDROID ID");
    EXPECT_EQ(life.openMessageBoxes().front().text, "device-42");
    EXPECT_EQ(life.openMessageBoxes().front().buttons, (std::vector<std::string>{"OK"}));
    // Answering removes the box from the open list, so the empty list checked below speaks for the
    // second tap alone.
    life.answerMessageBox(0);
    // Support is withdrawn while the same panel stays open, so the panel has to ask for it at each
    // touch and not just once when built.
    life.messageBoxSupported = false;
    tap(*p.header());
    EXPECT_TRUE(life.openMessageBoxes().empty());
    // The device box is not an action: neither header tap reaches the handler given by
    // recordsActions().
    EXPECT_TRUE(pressed.empty());
}

}  // namespace
}  // namespace quiblo
