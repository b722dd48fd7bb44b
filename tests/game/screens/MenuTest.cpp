// The panel framework: the row spread over slots, empty slots, packing and reversal, the three ways a press is reported.
#include "engine/display/NineSliceImage.h"
#include "engine/display/TextField.h"
#include "engine/display/ThreeSliceImage.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace quiblo {
namespace {

using testing::kGap;
using testing::ScreenTest;

// Builds panels from MenuArgs and follows a row from its slots to buttons and on to the callbacks
// that a tap reaches. A filled slot becomes a button placed by its slot position, and its handler
// is found by the same index. Without a handler list the single callback `f` serves the whole row.
// Menu::make returns a panel that is already built, and show() hands it to the fixture, which owns
// it through `panel`. Presses are collected in `pressed` or in a local counter, and delayed work
// runs only when GameJuggler is advanced.
class MenuTest : public ScreenTest {};

// A panel with late work of its own, the way a shop waits for an answer.
class LatePanel : public Menu {
public:
    LatePanel() : Menu(MenuArgs{.h = "x"}) {}
    // Starts the same callback in three ways: after a delay, at the end of a tween and on each
    // frame. The returned handles are released at once, so it is left to the panel's scope to end
    // the work.
    void later(std::function<void()> f) {
        scope.delayCall(1.0, f).release();
        scope.tween(*this, 1.0, {.onComplete = f}).moveTo(10, 10).release();
        // `f` is captured by value because the parameter is gone by the time a frame runs.
        scope.addFrameCallback([f](double) { f(); }).release();
    }
};

// The generated background is 720 x 96 points at MENUBASESCALE 1: x from -360 to 360.
TEST_F(MenuTest, TwoSpecsSpreadTheirButtonsAtAThirdAndTwoThirds) {
    Menu& m = show(Menu::make<Menu>(MenuArgs{
        .h = "GAME OVER",
        .ba = std::vector<ButtonSlot>{ButtonSpec{"RESTART", 220}, ButtonSpec{"QUIT", 150}},
        .btncallbacks = std::vector<ButtonHandler>{records("restart"), records("quit")},
    }));
    ASSERT_EQ(m.buttons().size(), 2u);
    EXPECT_EQ(m.bgWidth(), 720);
    // The pitch is the width divided by the slots plus one: 720 / 3 = 240, so the centres lie at
    // -360 + 240 = -120 and -360 + 480 = 120.
    EXPECT_NEAR(centreX(*m.buttons()[0]), -120, 0.5);
    EXPECT_NEAR(centreX(*m.buttons()[1]), 120, 0.5);
    EXPECT_EQ(m.buttons()[0]->text(), "RESTART");
    EXPECT_EQ(m.buttons()[1]->text(), "QUIT");
    // Tapped from right to left, so the result shows that each button keeps its own handler and
    // not merely that two presses arrived.
    tap(*m.buttons()[1]);
    tap(*m.buttons()[0]);
    EXPECT_EQ(pressed, (std::vector<std::string>{"quit", "restart"}));
}

TEST_F(MenuTest, EmptySlotsCountWhenARowIsSpread) {
    // A 15-slot row with REDEEM in the 9th slot and BACK in the 14th: pitch 720 / 16 = 45.
    std::vector<ButtonSlot> slots(15);
    // Slot i has its centre at (i + 1) pitches from the left edge: index 8 gives 9 x 45 = 405 and
    // index 13 gives 14 x 45 = 630.
    slots[8] = ButtonSpec{"REDEEM", 200};
    slots[13] = ButtonSpec{"BACK", 150};
    std::vector<ButtonHandler> handlers(15);
    // Handlers sit at the slot's index, not at the index among the buttons made: buttons()[1]
    // comes from slot 13 and must report "back".
    handlers[8] = records("redeem");
    handlers[13] = records("back");
    Menu& m = show(Menu::make<Menu>(MenuArgs{.h = "UPGRADES", .ba = slots, .btncallbacks = handlers}));
    ASSERT_EQ(m.buttons().size(), 2u) << "empty slots make no button";
    EXPECT_NEAR(centreX(*m.buttons()[0]), -360 + 405, 0.5) << "9/16 of the width";
    EXPECT_NEAR(centreX(*m.buttons()[1]), -360 + 630, 0.5) << "14/16 of the width";
    tap(*m.buttons()[1]);
    EXPECT_EQ(pressed, (std::vector<std::string>{"back"}));
}

TEST_F(MenuTest, ButtonsStraddleTheBottomEdgeOfAPanelWithoutContent) {
    // Without content the panel is not centred vertically: its top stays at 0, unlike a panel
    // whose text sizes the background.
    Menu& m = show(Menu::make<Menu>(MenuArgs{.h = "x", .b = ButtonSpec{"OK", 120}, .f = [] {}}));
    // Natural height, top at the origin.
    EXPECT_EQ(m.backgroundRect().y, 0);
    EXPECT_EQ(m.bgHeight(), 96);
    ASSERT_EQ(m.buttons().size(), 1u);
    const QuibloButton& ok = *m.buttons()[0];
    EXPECT_NEAR(centreX(ok), 0, 0.5) << "one slot: the middle";
    // The top is at 96 - 32 = 64, so the button reaches down to 128 and its lower half hangs
    // outside the panel.
    EXPECT_FLOAT_EQ(ok.y(), 96 - 64 / 2) << "the 64-point template centred on the bottom edge";
}

TEST_F(MenuTest, TheShortFormCallsBackOnceOnReleaseOnly) {
    int calls = 0;
    Menu& m = show(Menu::make<Menu>(MenuArgs{.h = "GAME PAUSED",
                                             .b = ButtonSpec{"RESUME", 220},
                                             .f = [&] { ++calls; },
                                             .content = "Y'all come right back now, kay?"}));
    const engine::Point p = centreOf(*m.buttons()[0]);
    // The phases are sent one by one instead of with tap(), so the counter can be read between
    // them.
    touch(0, engine::TouchPhase::Began, p);
    touch(0, engine::TouchPhase::Moved, {p.x + 3, p.y});
    EXPECT_EQ(calls, 0) << "begin and move call nothing";
    touch(0, engine::TouchPhase::Ended, {p.x + 3, p.y});
    EXPECT_EQ(calls, 1);
    // A touch that slides off before it lifts presses nothing.
    touch(0, engine::TouchPhase::Began, p);
    // 200 points down is well outside the button, so this release must leave the counter at 1.
    touch(0, engine::TouchPhase::Ended, {p.x, p.y + 200});
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, WithoutHandlersEveryButtonOfTheRowCallsTheShortFormCallback) {
    int calls = 0;
    // A row without btncallbacks falls back to `f`, which is not told which button was pressed.
    Menu& m = show(Menu::make<Menu>(MenuArgs{
        .h = "x", .f = [&] { ++calls; }, .ba = std::vector<ButtonSlot>{ButtonSpec{"A", 120}, ButtonSpec{"B", 120}}}));
    tap(*m.buttons()[0]);
    tap(*m.buttons()[1]);
    EXPECT_EQ(calls, 2);
}

TEST_F(MenuTest, ASlotWithoutAHandlerDoesNothing) {
    // One handler for two buttons: index 1 lies past the end of the list, so that press must be
    // dropped without reading the list there.
    Menu& m = show(Menu::make<Menu>(MenuArgs{.h = "x",
                                             .ba = std::vector<ButtonSlot>{ButtonSpec{"A", 120}, ButtonSpec{"B", 120}},
                                             .btncallbacks = std::vector<ButtonHandler>{records("a")}}));
    // The button without a handler goes first, so the later "a" also shows that the row still
    // works after an ignored press.
    tap(*m.buttons()[1]);
    tap(*m.buttons()[0]);
    EXPECT_EQ(pressed, (std::vector<std::string>{"a"}));
}

TEST_F(MenuTest, ADisabledSpecShowsTheDisabledTemplateAndIgnoresTouches) {
    // The third field of a ButtonSpec disables the button. Both slots have handlers, so the
    // missing "disabled" entry is due to that flag alone.
    Menu& m = show(Menu::make<Menu>(MenuArgs{
        .h = "OOH, SO CLOSE!",
        .ba = std::vector<ButtonSlot>{ButtonSpec{"WATCH", 180, true}, ButtonSpec{"WATCH", 180}},
        .btncallbacks = std::vector<ButtonHandler>{records("disabled"), records("enabled")},
    }));
    const QuibloButton& off = *m.buttons()[0];
    const QuibloButton& on = *m.buttons()[1];
    EXPECT_FALSE(off.enabled());
    EXPECT_EQ(off.currentImage().texture(), Assets::getTexture("btn-template-disabled"));
    EXPECT_EQ(off.label().color(), engine::Color::rgb(0xA3A3A9));
    EXPECT_TRUE(on.enabled());
    EXPECT_EQ(on.currentImage().texture(), Assets::getTexture("btn-template-blue"));
    tap(off);
    tap(on);
    EXPECT_EQ(pressed, (std::vector<std::string>{"enabled"}));
}

TEST_F(MenuTest, ReversalReversesTheSpecsAndTheirHandlersTogether) {
    // Both lists are turned round before they are paired: the specs become YES, NO and the
    // handlers yes, no. Reversing only one of them would make YES report "no".
    Menu& m = show(Menu::make<Menu>(MenuArgs{
        .h = "x",
        .ba = std::vector<ButtonSlot>{ButtonSpec{"NO", 120}, ButtonSpec{"YES", 120}},
        .btncallbacks = std::vector<ButtonHandler>{records("no"), records("yes")},
        .revBtn = true,
    }));
    EXPECT_EQ(m.buttons()[0]->text(), "YES");
    // buttons() follows the reversed order too, so index 0 is the leftmost button.
    EXPECT_LT(m.buttons()[0]->x(), m.buttons()[1]->x());
    tap(*m.buttons()[0]);
    EXPECT_EQ(pressed, (std::vector<std::string>{"yes"}));
}

TEST_F(MenuTest, ReversalWithoutHandlersReversesOnlyTheSpecs) {
    int calls = 0;
    // With no handler list there is nothing to reverse beside the specs, and the press still goes
    // to `f`.
    Menu& m = show(Menu::make<Menu>(MenuArgs{.h = "x",
                                             .f = [&] { ++calls; },
                                             .ba = std::vector<ButtonSlot>{ButtonSpec{"A", 120}, ButtonSpec{"B", 120}},
                                             .revBtn = true}));
    EXPECT_EQ(m.buttons()[0]->text(), "B");
    tap(*m.buttons()[0]);
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, ThePackedRowIsCentredWithTwoGapsBetweenButtons) {
    // At scale 1 the buttons are 180, 260 and 120 wide: 560 plus four gaps.
    Menu& m = show(Menu::make<Menu>(MenuArgs{
        .h = "OOH, SO CLOSE!",
        .ba = std::vector<ButtonSlot>{ButtonSpec{"WATCH", 180}, ButtonSpec{"CONTINUE", 260}, ButtonSpec{"SKIP", 120}},
        .useAltSpaceBtns = true,
    }));
    ASSERT_EQ(m.buttons().size(), 3u);
    // A gap is about 17.78, so the row is 560 + 71.11 = 631.11 wide and starts half of that left
    // of the centre.
    const double start = -(560 + 4 * kGap) / 2;  // -315.56
    EXPECT_NEAR(m.buttons()[0]->x(), start, 1e-3);
    // -315.56 + 180 + 35.56 = -100: the previous start, its width and two gaps.
    EXPECT_NEAR(m.buttons()[1]->x(), -100, 1e-3);
    // This gives 195.56, and with its width of 120 the row ends at 315.56, the mirror of its
    // start.
    EXPECT_NEAR(m.buttons()[2]->x(), -100 + 260 + 2 * kGap, 1e-3);
    EXPECT_NEAR(m.buttons()[2]->x() + Menu::widthOf(*m.buttons()[2]), -start, 1e-3) << "ends as far right";
}

TEST_F(MenuTest, HeaderAndContentAreUpperCasedAndSizeTheBackground) {
    Menu& m = show(Menu::make<Menu>(MenuArgs{.h = "Game Over",
                                             .b = ButtonSpec{"QUIT", 150},
                                             .f = [] {},
                                             .content = "Aww shucks. I'm sure you'll do \n better next time!"}));
    EXPECT_EQ(m.header()->text(), "GAME OVER");
    ASSERT_NE(m.contentField(), nullptr);
    // Only the case changes; the spaces on both sides of the line break are kept.
    EXPECT_EQ(m.contentField()->text(), "AWW SHUCKS. I'M SURE YOU'LL DO \n BETTER NEXT TIME!");
    EXPECT_EQ(m.header()->color(), engine::Color::rgb(0x326FB7));
    EXPECT_EQ(m.contentField()->color(), engine::Color::rgb(0x777777));
    EXPECT_EQ(m.header()->fontName(), "FixedSysE");
    EXPECT_EQ(m.contentField()->fontName(), "FixedSys36Reg");
    const engine::Rect bg = m.backgroundRect();
    // With content the background is resized to fit and then centred on the origin, so the
    // positions below are measured from its top and not from 0.
    EXPECT_NEAR(bg.y, -bg.height / 2, 0.5) << "centred once sized";
    EXPECT_NEAR(m.header()->y() - bg.y, kGap, 0.5);
    EXPECT_NEAR(m.contentField()->y() - (m.header()->y() + m.header()->height()), kGap, 0.5);
    EXPECT_NEAR(bg.y + bg.height - (m.contentField()->y() + m.contentField()->height()), 3 * kGap, 1.0);
    // At least two, because wrapping to the panel's width may add further lines to the one break
    // in the text.
    EXPECT_GE(m.contentField()->numLines(), 2) << "the line break is kept";
}

TEST_F(MenuTest, ButtonsTakeTheColourOfTheLevelType) {
    // The level type is set before the panel is built, which is when the button and header take
    // their colours.
    Common::LevelType = 7;
    Menu& m = show(Menu::make<Menu>(MenuArgs{.h = "x", .b = ButtonSpec{"OK", 120}, .f = [] {}}));
    EXPECT_EQ(m.buttons()[0]->mColor(), "gray");
    EXPECT_EQ(m.header()->color(), engine::Color::rgb(0x85858E));
}

TEST_F(MenuTest, BuildRunsTheSequenceOnce) {
    // Constructed directly instead of through Menu::make, to look at the panel before build() has
    // run.
    auto m = std::make_unique<Menu>(MenuArgs{.h = "x", .b = ButtonSpec{"OK", 120}, .f = [] {}});
    EXPECT_EQ(m->background(), nullptr) << "construction only stores";
    m->build();
    // A second build() must add nothing, otherwise the children and buttons would be doubled.
    m->build();
    EXPECT_EQ(m->buttons().size(), 1u);
    EXPECT_EQ(m->numChildren(), 3) << "background, header, one button";
}

TEST_F(MenuTest, KeyboardPressesTheRowThroughThePanel) {
    Menu& m = show(Menu::make<Menu>(MenuArgs{
        .h = "x",
        .ba = std::vector<ButtonSlot>{ButtonSpec{"A", 120}, ButtonSpec{"B", 120}},
        .btncallbacks = std::vector<ButtonHandler>{records("a"), records("b")},
    }));
    // The first Tab moves the focus to A and the second to B; Return then presses whichever button
    // has the focus.
    EXPECT_TRUE(m.handleKey({"Tab"}));
    EXPECT_TRUE(m.handleKey({"Tab"}));
    EXPECT_TRUE(m.buttons()[1]->focused());
    EXPECT_TRUE(m.handleKey({"Return"}));
    EXPECT_EQ(pressed, (std::vector<std::string>{"b"}));
}

TEST_F(MenuTest, APanelsLateWorkDiesWithIt) {
    int calls = 0;
    auto late = Menu::make<LatePanel>();
    late->later([&] { ++calls; });
    // The panel is destroyed before the clock moves, with all three callbacks still pending.
    late.reset();
    // Two seconds go past the one-second delay and tween and also give the frame callback a turn,
    // so whichever of them survived would be counted.
    GameJuggler::get().advanceTime(2.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(MenuTest, APanelClosedByItsOwnButtonIsGoneSafely) {
    // The callback destroys the panel while its own button is still handling the touch, so the
    // press code must not use the panel or button after the call returns.
    Menu& m = show(Menu::make<Menu>(MenuArgs{.h = "x", .b = ButtonSpec{"OK", 120}, .f = [this] { panel.reset(); }}));
    tap(*m.buttons()[0]);
    // `m` dangles from here on, so only the fixture's pointer and the stage are examined;
    // destroying the panel also takes it off the stage.
    EXPECT_EQ(panel, nullptr);
    EXPECT_EQ(stage->numChildren(), 0);
}

}  // namespace
}  // namespace quiblo
