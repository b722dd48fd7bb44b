// Alert: its rows (BACK/OK, NO/YES, custom OK, SKIP, reversed), its summed height, the code input and getInput.
#include "engine/display/TextField.h"
#include "engine/textentry/NullTextEntry.h"
#include "engine/ui/TextInput.h"
#include "game/Alert.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace quiblo {
namespace {

using testing::kGap;
using testing::ScreenTest;

class AlertTest : public ScreenTest {
protected:
    // The labels come in the order of buttons(), which runs from left to right, so comparing them
    // also checks the order of the row.
    std::vector<std::string> labels(const Menu& m) {
        std::vector<std::string> out;
        for (const QuibloButton* b : m.buttons()) out.push_back(b->text());
        return out;
    }
    // The defaults set only the two handlers and leave the optional parts unset, so a test that
    // sets one field sees the effect of that field alone. The strings are taken by value and
    // moved, which allows literals and temporaries.
    AlertArgs args(std::string hdr = "Are you sure?", std::string msg = "But, you were doing so well!\nQuit?") {
        return AlertArgs{.hdr = std::move(hdr), .msg = std::move(msg), .ok = records("ok"), .back = records("back")};
    }
};

TEST_F(AlertTest, TheRowFollowsTheArguments) {
    struct Case {
        const char* name;
        // Each case receives fresh default arguments and changes just what it is about, so no
        // setting leaks into the next case.
        std::function<void(AlertArgs&)> set;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        {"back and ok", [](AlertArgs&) {}, {"BACK", "OK"}},
        {"yes/no", [](AlertArgs& a) { a.yesNo = true; }, {"NO", "YES"}},
        {"yes/no reversed",
         [](AlertArgs& a) {
             a.yesNo = true;
             a.reverseButtons = true;
         },
         {"YES", "NO"}},
        {"custom ok", [](AlertArgs& a) { a.okBtn = ButtonSpec{"REDEEM", 200}; }, {"BACK", "REDEEM"}},
        {"ok only", [](AlertArgs& a) { a.hideBack = true; }, {"OK"}},
        {"skip",
         [this](AlertArgs& a) {
             // Without hideBack the row would begin with BACK. A skip handler adds SKIP at the
             // right end, after the OK button with its custom label.
             a.hideBack = true;
             a.okBtn = ButtonSpec{"ADD BOOSTS", 260};
             a.skip = records("skip");
         },
         {"ADD BOOSTS", "SKIP"}},
    };
    for (const Case& c : cases) {
        AlertArgs a = args();
        c.set(a);
        const Alert& alert = show(Menu::make<Alert>(std::move(a)));
        EXPECT_EQ(labels(alert), c.labels) << c.name;
        EXPECT_TRUE(alert.isAlert);
    }
}

TEST_F(AlertTest, EachButtonCallsItsOwnHandlerAndTheCustomOkKeepsTheOkHandler) {
    AlertArgs a = args();
    a.okBtn = ButtonSpec{"REDEEM", 200};
    a.skip = records("skip");
    Alert& alert = show(Menu::make<Alert>(std::move(a)));
    // An assertion stops the test here if the row is short, before the indexing below could run
    // past its end.
    ASSERT_EQ(alert.buttons().size(), 3u);
    EXPECT_EQ(Menu::widthOf(*alert.buttons()[1]), 200);
    // The alert does not close itself on a press: the second and third buttons still answer after
    // the first. Closing is left to the handlers.
    for (const QuibloButton* b : alert.buttons()) tap(*b);
    EXPECT_EQ(pressed, (std::vector<std::string>{"back", "ok", "skip"}));
}

TEST_F(AlertTest, ReversedYesNoKeepsEachAnswerOnItsButton) {
    AlertArgs a = args();
    a.yesNo = true;
    a.reverseButtons = true;
    Alert& alert = show(Menu::make<Alert>(std::move(a)));
    // Reversing moves the label and its handler together. If only the labels were swapped, a tap
    // on YES would report "back".
    tap(*alert.buttons()[0]);  // YES, now on the left
    EXPECT_EQ(pressed, (std::vector<std::string>{"ok"}));
}

TEST_F(AlertTest, ASingleOkSitsInTheMiddleOfTheBottomEdge) {
    AlertArgs a = args("ACHIEVEMENT", "Unlock World: Blue");
    a.hideBack = true;
    const Alert& alert = show(Menu::make<Alert>(std::move(a)));
    ASSERT_EQ(alert.buttons().size(), 1u);
    // The panel's origin is its middle, so a centred button has its centre at x = 0.
    EXPECT_NEAR(centreX(*alert.buttons()[0]), 0, 0.5);
    const engine::Rect bg = alert.backgroundRect();
    // The button's centre lies on the background's bottom edge, so half of its height hangs below
    // the panel.
    EXPECT_NEAR(alert.buttons()[0]->y() + Menu::heightOf(*alert.buttons()[0]) / 2, bg.y + bg.height, 0.5);
}

TEST_F(AlertTest, AButtonWithoutAHandlerDoesNothing) {
    // Neither ok nor back is given here, so the OK button holds an empty handler. Calling an empty
    // std::function throws, which is why a press has to check for one.
    Alert& alert = show(Menu::make<Alert>(AlertArgs{.hdr = "Oops!", .msg = "That didn't quite work.", .hideBack = true}));
    tap(*alert.buttons()[0]);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(AlertTest, TextsAreUpperCasedAndKeepTheirLineBreaks) {
    AlertArgs a = args();
    a.ftr = "Pip bank: 120";
    const Alert& alert = show(Menu::make<Alert>(std::move(a)));
    EXPECT_EQ(alert.header()->text(), "ARE YOU SURE?");
    EXPECT_EQ(alert.message()->text(), "BUT, YOU WERE DOING SO WELL!\nQUIT?");
    // The line count shows that the break in the text is kept and that neither half wraps on its
    // own.
    EXPECT_EQ(alert.message()->numLines(), 2);
    EXPECT_EQ(alert.message()->fontName(), "FixedSysE");
    EXPECT_EQ(alert.message()->color(), engine::Color::rgb(0x777777));
    ASSERT_NE(alert.footer(), nullptr);
    EXPECT_EQ(alert.footer()->text(), "PIP BANK: 120");
    EXPECT_EQ(alert.footer()->color(), engine::Color::rgb(0x999999));
}

// With message and footer present, the height is the three text heights plus seven gaps: one above
// each text, three below the footer, and one from paddingBtmMult = 1.
TEST_F(AlertTest, TheHeightIsSummedFromItsPartsAndCentred) {
    AlertArgs a = args();
    a.ftr = "PIP BANK: 120";
    a.paddingBtmMult = 1;
    const Alert& alert = show(Menu::make<Alert>(std::move(a)));
    const engine::Rect bg = alert.backgroundRect();
    const engine::TextField& hdr = *alert.header();
    const engine::TextField& msg = *alert.message();
    const engine::TextField& ftr = *alert.footer();
    EXPECT_NEAR(bg.y, -bg.height / 2, 0.5);
    EXPECT_NEAR(hdr.y() - bg.y, kGap, 0.5);
    EXPECT_NEAR(msg.y() - (hdr.y() + hdr.height()), kGap, 0.5);
    EXPECT_NEAR(ftr.y() - (msg.y() + msg.height()), kGap, 0.5);
    EXPECT_NEAR(bg.y + bg.height - (ftr.y() + ftr.height()), 4 * kGap, 1.0) << "three gaps and one of padding";
}

TEST_F(AlertTest, AnEmptyMessageTakesNoRoom) {
    const Alert& withMessage = show(Menu::make<Alert>(args("REDEEM PIP CODE", "x")));
    // Height and line are copied out before the second alert is shown, so the comparison does not
    // need the first alert to stay alive.
    const float fuller = withMessage.backgroundRect().height;
    const float line = withMessage.message()->height();
    const Alert& alert = show(Menu::make<Alert>(args("REDEEM PIP CODE", "")));
    // An empty message takes away its line and also the gap that goes with it. Dropping the line
    // alone would leave two gaps in a row under the header.
    EXPECT_NEAR(alert.backgroundRect().height, fuller - kGap - line, 1.0);
    // paddingBtmMult is not set here, so just the three fixed gaps remain below the header.
    EXPECT_NEAR(alert.backgroundRect().height, kGap + alert.header()->height() + 3 * kGap, 1.0);
}

TEST_F(AlertTest, ARequestedWidthChangesTheBackgroundButNotTheMessage) {
    AlertArgs a = args("PSST!", "Are you loving Quiblo?\n\n");
    a.yesNo = true;
    a.bgwidth = 600;
    const Alert& alert = show(Menu::make<Alert>(std::move(a)));
    EXPECT_NEAR(alert.bgWidth(), 600, 1e-3);
    EXPECT_NEAR(alert.backgroundRect().x, -300, 1e-3);
    // The message keeps the width it has on a 720 panel, so its line breaks stay the same whatever
    // width is requested.
    EXPECT_NEAR(alert.message()->width(), 720 - 2 * kGap, 1e-3) << "laid out for the natural 720";
    // The row is spread over the requested width: thirds of 600.
    EXPECT_NEAR(centreX(*alert.buttons()[0]), -100, 0.5);
    EXPECT_NEAR(centreX(*alert.buttons()[1]), 100, 0.5);
}

class CodeAlertTest : public AlertTest {
protected:
    // The base class sets up first, then the text entry is replaced, so the alerts built later in
    // the test find this one. The services own the object; the fixture keeps a plain pointer to
    // type through.
    void SetUp() override {
        AlertTest::SetUp();
        entry = &engine::services().setTextEntry(std::make_unique<engine::NullTextEntry>());
    }
    // No message is given, so the input follows directly below the header, where the message would
    // otherwise be.
    Alert& codeAlert() {
        return show(Menu::make<Alert>(AlertArgs{.hdr = "REDEEM PIP CODE",
                                                .ok = records("redeem"),
                                                .back = records("back"),
                                                .ftr = "PIP BANK: 0",
                                                .okBtn = ButtonSpec{"REDEEM", 200},
                                                .paddingBtmMult = 1,
                                                .showInput = true}));
    }
    engine::NullTextEntry* entry = nullptr;
};

TEST_F(CodeAlertTest, TheInputShowsThePromptUntilThePlayerTypesAndGivesBackExactlyTheText) {
    Alert& alert = codeAlert();
    ASSERT_NE(alert.input(), nullptr);
    EXPECT_EQ(alert.input()->field().text(), "[ENTER CODE HERE]");
    // The prompt is display text only. An untouched input gives back an empty string, so an owner
    // cannot mistake the prompt for a code.
    EXPECT_EQ(alert.getInput(), std::optional<std::string>(""));
    // Typed text goes to the input that has the focus, so the tap has to come before typeText.
    tap(*alert.input());
    ASSERT_TRUE(alert.input()->focused());
    entry->typeText("Quiblo-500");
    EXPECT_EQ(alert.input()->field().text(), "Quiblo-500");
    EXPECT_EQ(alert.getInput(), std::optional<std::string>("Quiblo-500")) << "case unchanged";
    tap(*alert.buttons()[1]);
    EXPECT_EQ(pressed, (std::vector<std::string>{"redeem"}));
}

TEST_F(CodeAlertTest, TheInputTakesAtMost32PrintableCharacters) {
    Alert& alert = codeAlert();
    alert.focusInput();
    // The four control characters (0x01, 0x7f, newline and tab) are dropped without cutting off
    // what follows them. The quote and the backslash are printable and stay, which leaves six
    // characters.
    entry->typeText("AB\x01\x7f\n\tCD\"\\");
    EXPECT_EQ(alert.getInput(), std::optional<std::string>("ABCD\"\\"));
    entry->typeText(std::string(10000, 'Z'));
    EXPECT_EQ(alert.getInput()->size(), 32u);
    // Six characters are already in the field, so 32 - 6 = 26 of the 10000 are taken and the rest
    // is discarded. Dropped control characters do not count towards the limit.
    EXPECT_EQ(alert.getInput(), std::optional<std::string>("ABCD\"\\" + std::string(26, 'Z')));
}

TEST_F(CodeAlertTest, EnterInTheInputPressesRedeem) {
    Alert& alert = codeAlert();
    alert.focusInput();
    entry->typeText("PIPS2024");
    // Enter goes through the same handler as the REDEEM button. It also ends text entry, but the
    // text stays readable afterwards, as the owner's handler needs it.
    entry->submit();
    EXPECT_EQ(pressed, (std::vector<std::string>{"redeem"}));
    EXPECT_EQ(alert.getInput(), std::optional<std::string>("PIPS2024"));
    EXPECT_FALSE(entry->isActive());
}

TEST_F(CodeAlertTest, TheInputCountsSixtyPointsBetweenTheHeaderAndTheFooter) {
    Alert& alert = codeAlert();
    const engine::TextInput& in = *alert.input();
    EXPECT_NEAR(in.y() - (alert.header()->y() + alert.header()->height()), kGap, 0.5);
    EXPECT_NEAR(in.height(), 60, 1e-3);
    EXPECT_NEAR(in.width(), 720 - kGap / 2, 1e-3);
    // The input is centred on the panel's origin, so its left edge is at minus half its width.
    EXPECT_NEAR(in.x(), -(720 - kGap / 2) / 2, 1e-3);
    EXPECT_NEAR(alert.footer()->y() - (in.y() + 60), kGap, 0.5);
}

TEST_F(CodeAlertTest, ClosingTheAlertWhileTypingLetsGoOfTheKeyboard) {
    Alert& alert = codeAlert();
    alert.focusInput();
    entry->typeText("AB");
    // Resetting panel destroys the alert, so the reference must not be used after this. The input
    // has to detach from the text entry as it goes, or the typing below would reach a destroyed
    // object.
    panel.reset();
    EXPECT_FALSE(entry->isActive());
    entry->typeText("CD");  // no one listens
}

TEST_F(AlertTest, AnAlertWithoutInputAnswersNothing) {
    const Alert& alert = show(Menu::make<Alert>(args()));
    // No value means there is no input at all, whereas an alert with an input nobody typed in
    // answers with an empty string. A caller can tell the two apart.
    EXPECT_EQ(alert.getInput(), std::nullopt);
    EXPECT_EQ(alert.input(), nullptr);
}

}  // namespace
}  // namespace quiblo
