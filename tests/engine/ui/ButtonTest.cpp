// Buttons: press on release inside, held and disabled states, skins, the focus ring and keyboard presses.
#include <gtest/gtest.h>

#include <memory>

#include "engine/display/ImageData.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/display/Texture.h"
#include "engine/display/TexturePage.h"
#include "engine/display/ThreeSliceImage.h"
#include "engine/input/TouchProcessor.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/TextButton.h"

namespace engine {
namespace {

// Drives buttons as a user would. The fixture puts a text button on a stage and feeds touches
// through a TouchProcessor, one phase per simulated frame, then reads the press count, the state
// and the visible skin. Other tests send key events to a FocusGroup, or render the stage and
// sample pixels to find the focus ring. The textures are plain coloured rectangles made here,
// since the tests compare which texture is shown and not what is on it. Buttons are owned by the
// test, even while they are on the stage.
TextureRef solid(int w, int h, uint32_t rgb) {
    return Texture::fromPage(TexturePage::fromImage(ImageData(w, h, Color::rgb(rgb))));
}

// A 200 x 40 text button at (50, 50) on a 400 x 300 stage: it covers x 50..250, y 50..90.
class ButtonTest : public ::testing::Test {
protected:
    // The processor receives the stage's address, so stage has to be declared before touches. The
    // texture is declared ahead of both and is ready when the body builds the button.
    ButtonTest() : stage(400, 300), touches(&stage) {
        button = std::make_unique<TextButton>(SliceSkin{up, 20, 60}, 200.0f, "OK");
        button->setPosition(50, 50);
        button->setOnPress([this] { ++presses; });
        stage.addChild(*button);
    }

    // Handles one event per frame of 1/60 second. Queuing without advancing would leave the
    // button's state as it was.
    void touch(int id, TouchPhase phase, float x, float y) {
        touches.enqueue(id, phase, {x, y});
        touches.advanceTime(1.0 / 60);
    }
    // Begins and ends at the same point with finger 0, over two frames.
    void tap(float x, float y) {
        touch(0, TouchPhase::Began, x, y);
        touch(0, TouchPhase::Ended, x, y);
    }

    TextureRef up = solid(100, 40, 0x3366CC);
    Stage stage;
    TouchProcessor touches;
    // Declared after the stage and so destroyed before it. A unique_ptr lets a test destroy the
    // button early.
    std::unique_ptr<TextButton> button;
    int presses = 0;
};

TEST_F(ButtonTest, PressesOnceWhenTheTouchLiftsInsideAndShowsDownWhileHeld) {
    touch(0, TouchPhase::Began, 100, 70);
    EXPECT_EQ(button->state(), Button::State::Down);
    EXPECT_EQ(presses, 0) << "nothing happens on touch begin";
    touch(0, TouchPhase::Moved, 110, 72);
    EXPECT_EQ(presses, 0) << "nothing happens on touch move";
    // The lift is 20 points from where the touch began. What counts is that both points are on the
    // button, not that they are equal.
    touch(0, TouchPhase::Ended, 120, 70);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(button->state(), Button::State::Up);
}

TEST_F(ButtonTest, OnlyATouchThatBeganAndEndedOnTheButtonPresses) {
    // Each row is one finger's path and the presses it should cause. Leaving the button does not
    // end the hold, but a touch that began beside it cannot start one by sliding on.
    struct Case {
        const char* name;
        std::vector<std::tuple<TouchPhase, float, float>> steps;
        int presses;
    };
    const std::vector<Case> cases = {
        {"ends outside", {{TouchPhase::Began, 100, 70}, {TouchPhase::Ended, 300, 70}}, 0},
        {"leaves and comes back",
         {{TouchPhase::Began, 100, 70}, {TouchPhase::Moved, 300, 200}, {TouchPhase::Moved, 200, 80},
          {TouchPhase::Ended, 200, 80}},
         1},
        {"began beside it", {{TouchPhase::Began, 300, 70}, {TouchPhase::Moved, 100, 70}, {TouchPhase::Ended, 100, 70}}, 0},
        {"ends just past the right edge", {{TouchPhase::Began, 100, 70}, {TouchPhase::Ended, 250.5f, 70}}, 0},
        {"ends on the last point", {{TouchPhase::Began, 100, 70}, {TouchPhase::Ended, 249.5f, 89.5f}}, 1},
    };
    for (const Case& c : cases) {
        // The rows share one button and one counter, so the counter is cleared here; the button
        // itself must be back in the Up state after each row.
        presses = 0;
        for (const auto& [phase, x, y] : c.steps) touch(0, phase, x, y);
        // The right edge is at x 250 and the bottom at y 90: a lift at 249.5, 89.5 presses, one at
        // 250.5 does not.
        EXPECT_EQ(presses, c.presses) << c.name;
        EXPECT_EQ(button->state(), Button::State::Up) << c.name;
    }
}

// While the finger is held, the state follows its position, which shows the user whether a lift
// would press.
TEST_F(ButtonTest, MovingOffShowsUpAndMovingBackShowsDown) {
    touch(0, TouchPhase::Began, 100, 70);
    touch(0, TouchPhase::Moved, 300, 200);
    EXPECT_EQ(button->state(), Button::State::Up);
    touch(0, TouchPhase::Moved, 100, 70);
    EXPECT_EQ(button->state(), Button::State::Down);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresTouchesEvenOneThatWasHoldingIt) {
    button->setEnabled(false);
    EXPECT_EQ(button->state(), Button::State::Disabled);
    tap(100, 70);
    EXPECT_EQ(presses, 0);

    button->setEnabled(true);
    touch(0, TouchPhase::Began, 100, 70);
    // Enabled again before the lift, so the button is usable at that moment. The press must still
    // not come, because disabling dropped the hold and enabling does not bring it back.
    button->setEnabled(false);
    button->setEnabled(true);
    touch(0, TouchPhase::Ended, 100, 70);
    EXPECT_EQ(presses, 0) << "the hold ended with the disabling";
}

TEST_F(ButtonTest, ACancelledTouchOnAButtonDoesNothing) {
    touch(0, TouchPhase::Began, 100, 70);
    // The cancellation reaches the button when time advances, hence the extra frame before the
    // checks.
    touches.cancelAll();
    touches.advanceTime(1.0 / 60);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(button->state(), Button::State::Up);
    tap(100, 70);
    EXPECT_EQ(presses, 1) << "the next touch presses as usual";
}

TEST_F(ButtonTest, AFingerRestingOnTheButtonWhileAnotherMovesStaysDown) {
    // Finger 2 stays clear of the button. An event about it must not be taken as a change of the
    // finger that holds the button.
    touch(1, TouchPhase::Began, 100, 70);
    touch(2, TouchPhase::Began, 300, 200);
    touch(2, TouchPhase::Moved, 320, 210);  // finger 1 is reported stationary
    EXPECT_EQ(button->state(), Button::State::Down);
    touch(1, TouchPhase::Ended, 100, 70);
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonTest, OnlyTheFirstFingerOnTheButtonCounts) {
    touch(1, TouchPhase::Began, 100, 70);
    touch(2, TouchPhase::Began, 150, 70);
    // Finger 2 began and ended on the button, which would press if it were alone; it is ignored
    // because finger 1 already holds it.
    touch(2, TouchPhase::Ended, 150, 70);
    EXPECT_EQ(presses, 0);
    touch(1, TouchPhase::Ended, 100, 70);
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonTest, ThePressMayDestroyTheButton) {
    // The callback destroys the button that is calling it, so the button must not use its own
    // members once the callback has returned. The count goes up first, because the reset may also
    // destroy the running closure and its captured pointer.
    button->setOnPress([this] {
        ++presses;
        button.reset();
    });
    tap(100, 70);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(button, nullptr);
    // The destroyed button must have left the stage as well, or this tap would reach a dead
    // object.
    tap(100, 70);  // nothing left to press
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonTest, EachStateShowsItsSkinAndLabelColour) {
    const TextureRef down = solid(100, 40, 0x224488), off = solid(100, 40, 0x999999);
    button->setDownSkin(SliceSkin{down, 20, 60});
    button->setDisabledSkin(SliceSkin{off, 20, 60});
    // The colours are given in the order up, down, disabled, as the checks below show.
    button->setLabelColors(Color::rgb(0xFFFFFF), Color::rgb(0x999999), Color::rgb(0xA3A3A9));
    EXPECT_EQ(button->currentImage().texture(), up);
    EXPECT_EQ(button->label().color(), Color::rgb(0xFFFFFF));
    touch(0, TouchPhase::Began, 100, 70);
    EXPECT_EQ(button->currentImage().texture(), down);
    EXPECT_EQ(button->label().color(), Color::rgb(0x999999));
    touch(0, TouchPhase::Ended, 100, 70);
    button->setEnabled(false);
    EXPECT_EQ(button->currentImage().texture(), off);
    EXPECT_EQ(button->label().color(), Color::rgb(0xA3A3A9));
    EXPECT_TRUE(button->currentImage().visible());
}

TEST_F(ButtonTest, TheSkinStretchesToTheLengthAndShrinksAroundItsCentreWhileHeld) {
    // The button now covers x 50 to 350 and y 50 to 90, with its centre at (200, 70).
    button->setLength(300);
    EXPECT_FLOAT_EQ(button->currentImage().length(), 300);
    EXPECT_FLOAT_EQ(button->label().boxWidth(), 300);
    const Rect before = button->getBounds(&stage);
    EXPECT_FLOAT_EQ(before.width, 300);
    // Half of 300 around the same centre is x 125 to 275 while held.
    button->setScaleWhenDown(0.5f);
    touch(0, TouchPhase::Began, 100, 70);
    const Rect held = button->getBounds(&stage);
    EXPECT_FLOAT_EQ(held.width, 150);
    EXPECT_FLOAT_EQ(held.x + held.width / 2, 200) << "same centre";
    EXPECT_FLOAT_EQ(held.y + held.height / 2, 70);
    // The hit test for the lift must use the unscaled size. Otherwise a finger near the edge would
    // lose its press just because the button shrank under it.
    touch(0, TouchPhase::Ended, 340, 70);  // inside the full-size button, outside the shrunk one
    EXPECT_EQ(presses, 1);
    EXPECT_FLOAT_EQ(button->getBounds(&stage).width, 300);
}

TEST_F(ButtonTest, ImageButtonShowsItsDownTextureWhileHeldAndFadesWhenDisabled) {
    const TextureRef iconUp = solid(64, 64, 0x11AA11), iconDown = solid(64, 64, 0x117711);
    ImageButton icon(iconUp, "", iconDown);
    // The icon covers x 300 to 364 and y 200 to 264, clear of the fixture's text button.
    icon.setPosition(300, 200);
    icon.setDisabledAlpha(0.5f);
    int pressed = 0;
    icon.setOnPress([&] { ++pressed; });
    stage.addChild(icon);
    EXPECT_FLOAT_EQ(icon.width(), 64);
    touch(3, TouchPhase::Began, 330, 230);
    EXPECT_EQ(icon.image().texture(), iconDown);
    touch(3, TouchPhase::Ended, 330, 230);
    EXPECT_EQ(icon.image().texture(), iconUp);
    EXPECT_EQ(pressed, 1);
    icon.setEnabled(false);
    EXPECT_FLOAT_EQ(icon.alpha(), 0.5f);
    EXPECT_FALSE(icon.label().visible()) << "no text, no label";
}

TEST_F(ButtonTest, KeyboardMovesTheFocusPastDisabledButtonsAndPresses) {
    // These two are not put on the stage, so the group has to work from its own list and in the
    // order of the add calls.
    TextButton second(SliceSkin{up, 20, 60}, 100, "NO"), third(SliceSkin{up, 20, 60}, 100, "YES");
    int secondPresses = 0, thirdPresses = 0;
    second.setOnPress([&] { ++secondPresses; });
    third.setOnPress([&] { ++thirdPresses; });
    second.setEnabled(false);
    FocusGroup group;
    group.add(*button);
    group.add(second);
    group.add(third);
    EXPECT_EQ(group.focused(), nullptr) << "nothing has focus until the first move";
    // Return with nothing focused is reported as not handled, so the caller may use the key for
    // something else.
    EXPECT_FALSE(group.handleKey({"Return"}));

    EXPECT_TRUE(group.handleKey({"Tab"}));
    EXPECT_EQ(group.focused(), button.get());
    EXPECT_TRUE(group.handleKey({"Tab"}));
    EXPECT_EQ(group.focused(), &third) << "the disabled one is skipped";
    EXPECT_TRUE(group.handleKey({"Space"}));
    EXPECT_EQ(thirdPresses, 1);
    // The arrow keys move like Tab: from the last button, Right goes round to the first.
    EXPECT_TRUE(group.handleKey({"Right"}));
    EXPECT_EQ(group.focused(), button.get()) << "wraps around";
    KeyEvent back{"Tab"};
    back.shift = true;
    // Shift reverses Tab, and going back from the first button wraps round to the last.
    EXPECT_TRUE(group.handleKey(back));
    EXPECT_EQ(group.focused(), &third);
    // Left steps back from the third button over the disabled second to the first, so the Return
    // below counts in presses.
    EXPECT_TRUE(group.handleKey({"Left"}));
    EXPECT_TRUE(group.handleKey({"Return"}));
    EXPECT_EQ(presses, 1);
    KeyEvent release{"Return"};
    // Only the key going down presses. Handling the release too would count each keystroke twice.
    release.pressed = false;
    EXPECT_FALSE(group.handleKey(release));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(secondPresses, 0);
    EXPECT_FALSE(group.handleKey({"A"}));
}

TEST_F(ButtonTest, FocusGroupForgetsDestroyedButtons) {
    FocusGroup group;
    group.add(*button);
    group.handleKey({"Tab"});
    // The group does not own its buttons and has to drop both the entry and the focus when one is
    // destroyed.
    button.reset();
    EXPECT_EQ(group.focused(), nullptr);
    // Tab is still taken as handled when no button is left, while Return is not, as there is
    // nothing to press.
    EXPECT_TRUE(group.handleKey({"Tab"}));
    EXPECT_FALSE(group.handleKey({"Return"}));
}

TEST_F(ButtonTest, AFocusedButtonDrawsARingAroundItself) {
    stage.color = Color::rgb(0x000000);
    HeadlessRenderer out(400, 300);
    // Renders a new frame on each call, so a sample shows the focus state at that moment.
    auto pixel = [&](int x, int y) {
        out.render(stage);
        const ImageData img = out.readPixels();
        // Four bytes per pixel, row by row: (45, 70) on a 400 wide image starts at (70 * 400 + 45)
        // * 4 = 112180. The alpha is fixed at 255, so only the colour is compared.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
        return Color{img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], 255};
    };
    // The ring runs 3 to 6 points outside the edges: x 44..47 left of the button.
    EXPECT_EQ(pixel(45, 70), Color::rgb(0x000000));
    button->setFocused(true);
    EXPECT_EQ(pixel(45, 70), button->focusColor);
    // Above the button, whose top is at y 50, the ring covers y 44 to 47.
    EXPECT_EQ(pixel(150, 45), button->focusColor);
    EXPECT_EQ(pixel(49, 70), Color::rgb(0x000000)) << "the gap between the ring and the button";
    button->setFocused(false);
    EXPECT_EQ(pixel(45, 70), Color::rgb(0x000000));
}

}  // namespace
}  // namespace engine
