// The text input through the app: focus by tap, typing and editing keys, paste, the cap, Escape and Enter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/services/Services.h"
#include "engine/text/FontRegistry.h"
#include "engine/textentry/NullTextEntry.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/TextInput.h"
#include "tests/engine/text/MonoFont.h"

namespace engine {
namespace {

// A 300 x 40 input at (50, 50) on a headless 400 x 200 app that quits on Escape.
// The mono font advances 10 points a character, so text of n characters sits
// centred from x = 150 - 5n in the input's space.
class TextInputTest : public ::testing::Test {
protected:
    TextInputTest() {
        // Set before the App is built. The services own the object, and `entry` only points at it.
        entry = &services().setTextEntry(std::make_unique<NullTextEntry>());
        AppOptions o;
        o.headless = true;
        o.stageWidth = 400;
        o.stageHeight = 200;
        o.width = 400;
        o.height = 200;
        // Turned on so that the Escape test can tell a key taken by the input from one that
        // reaches the app.
        o.quitOnEscape = true;
        o.rememberWindow = false;
        app = std::make_unique<App>(o);
        fonts.registerFont("mono", std::make_shared<testing_fonts::MonoFont>());
        input = makeInput();
        input->setPosition(50, 50);
        app->stage().addChild(*input);
        // Press and release are written separately, so an empty `keys` shows that the game saw
        // neither half.
        app->setKeyListener([this](const KeyEvent& k) { keys.push_back(k.key + (k.pressed ? " down" : " up")); });
    }
    // Left to themselves, the members would go in reverse order: `keys`, `submitted` and `cancels`
    // would die before the input and the app, whose callbacks write to them. Resetting these two
    // here, the input first, avoids that.
    ~TextInputTest() override {
        input.reset();
        app.reset();
    }

    // The caller owns the result and has to add it to the stage itself. The field keeps using
    // `fonts`, so the input must not outlive the fixture.
    std::unique_ptr<TextInput> makeInput() {
        TextInputOptions options;
        options.prompt = "[ENTER CODE HERE]";
        options.maxLength = 8;
        options.fontName = "mono";
        options.fontSize = 10;
        auto in = std::make_unique<TextInput>(300, 40, options);
        in->field().setFontRegistry(&fonts);
        in->setOnSubmit([this](const std::string& t) { submitted.push_back(t); });
        in->setOnCancel([this] { ++cancels; });
        return in;
    }

    // The point is (50, 20) in the input's own space, well inside its 300 x 40.
    void tapInput() {
        app->touchBegin(0, 100, 70);
        app->touchEnd(0, 100, 70);
        app->runFrames(1);
    }
    // The frame lets the app handle the pushed text before the caller checks anything.
    void type(const std::string& text) {
        app->pushText(text);
        app->runFrames(1);
    }
    // One call gives both a press and a release: when the game gets the key, `keys` grows by two
    // entries.
    void key(const std::string& name, bool ctrl = false) {
        app->pushKey(name, false, ctrl);
        app->runFrames(1);
    }

    NullTextEntry* entry = nullptr;
    std::unique_ptr<App> app;
    FontRegistry fonts;
    std::unique_ptr<TextInput> input;
    std::vector<std::string> keys;
    std::vector<std::string> submitted;
    int cancels = 0;
};

TEST_F(TextInputTest, ATapGivesItTheKeyboardAndTypingGoesInAtTheCaret) {
    EXPECT_FALSE(input->focused());
    tapInput();
    // Stops the test here on failure, since nothing typed below would arrive without focus.
    ASSERT_TRUE(input->focused());
    EXPECT_TRUE(entry->keyboardShown());
    type("ab1");
    EXPECT_EQ(input->text(), "ab1");
    EXPECT_FLOAT_EQ(input->caretRect().x, 165) << "after three characters centred from 135";
    key("Left");
    key("Left");
    // Two steps of 10 back from 165, which is just after the "a", so the "X" goes in between "a"
    // and "b".
    EXPECT_FLOAT_EQ(input->caretRect().x, 145);
    type("X");
    EXPECT_EQ(input->text(), "aXb1");
    key("Home");
    // Delete removes the character after the caret, here the "a", while Backspace further down
    // removes the one before it.
    key("Delete");
    EXPECT_EQ(input->text(), "Xb1");
    key("End");
    key("Backspace");
    EXPECT_EQ(input->text(), "Xb");
    key("Right");  // already at the end
    // "Xb" is centred from 150 - 10 = 140 and ends at 160, so the caret has not moved past the
    // text.
    EXPECT_FLOAT_EQ(input->caretRect().x, 160);
    EXPECT_TRUE(keys.empty()) << "editing keys are the input's, not the game's";
}

TEST_F(TextInputTest, ThePromptShowsUntilSomethingIsTyped) {
    EXPECT_TRUE(input->showingPrompt());
    // The prompt has 17 characters although the input's cap is 8: the cap applies to typed text
    // only.
    EXPECT_EQ(input->field().text(), "[ENTER CODE HERE]");
    tapInput();
    // Focus alone does not remove the prompt; the first character does.
    EXPECT_EQ(input->field().text(), "[ENTER CODE HERE]");
    type("q");
    EXPECT_FALSE(input->showingPrompt());
    EXPECT_EQ(input->field().text(), "q");
    key("Backspace");
    EXPECT_EQ(input->field().text(), "[ENTER CODE HERE]");
    // The prompt is only displayed by the field and never counts as the input's text.
    EXPECT_EQ(input->text(), "");
}

TEST_F(TextInputTest, PasteTakesTheClipboardWithoutControlCharactersUpToTheCap) {
    tapInput();
    // Fourteen characters, two of them control characters. Those are dropped before the cap is
    // applied: the remaining twelve are cut to "CODE1234", whereas cutting first would leave only
    // "CODE123".
    entry->clipboard = "CODE\n1234\t5678";
    key("V", /*ctrl=*/true);
    EXPECT_EQ(input->text(), "CODE1234");
    type("9");
    EXPECT_EQ(input->text(), "CODE1234") << "eight characters at most";
    key("Home");
    type("\x01\x1b");
    EXPECT_EQ(input->text(), "CODE1234");
}

TEST_F(TextInputTest, TypedTextLongerThanOneEventIsSplitBetweenCharacters) {
    // The fixture's input stops at eight characters, too few for this text, so one with a cap of
    // 64 takes its place.
    input.reset();
    TextInputOptions options;
    options.maxLength = 64;
    options.fontName = "mono";
    input = std::make_unique<TextInput>(300, 40, options);
    app->stage().addChild(*input);
    input->setFocused(true);
    // Forty bytes in all. A split at an odd offset would separate the two bytes of one character
    // and leave invalid UTF-8 on both sides.
    const std::string text = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                             "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
    type(text);
    EXPECT_EQ(input->text(), text) << "twenty two-byte characters, none cut in half";
}

TEST_F(TextInputTest, EscapeLeavesTheInputAndNeverQuitsTheApp) {
    tapInput();
    type("ab");
    // The app is set to quit on Escape, so this passes only if the input gets the key first and
    // keeps it.
    key("Escape");
    EXPECT_FALSE(app->quitRequested());
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(input->focused());
    EXPECT_EQ(input->text(), "ab") << "the text stays";
    EXPECT_TRUE(keys.empty()) << "neither the press nor the release reaches the game";
    key("Escape");
    EXPECT_TRUE(app->quitRequested()) << "with the input left, Escape is the app's again";
}

TEST_F(TextInputTest, AndroidsBackKeyLeavesTheInputBeforeItReachesTheGame) {
    tapInput();
    key("AC Back");
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(input->focused());
    EXPECT_TRUE(keys.empty());
    key("AC Back");
    // With the focus gone, both halves of the key go to the game.
    EXPECT_EQ(keys, (std::vector<std::string>{"AC Back down", "AC Back up"}));
}

TEST_F(TextInputTest, EnterSubmitsTheTextAndItsReleaseDoesNotReachTheGame) {
    tapInput();
    type("pip5");
    // The press already takes the focus away, so a check of the focus alone would let the release
    // through to the game. It has to be held back as part of the same key.
    key("Return");
    EXPECT_EQ(submitted, (std::vector<std::string>{"pip5"}));
    EXPECT_FALSE(input->focused());
    EXPECT_FALSE(entry->keyboardShown());
    EXPECT_TRUE(keys.empty());
    key("Return");
    EXPECT_EQ(keys, (std::vector<std::string>{"Return down", "Return up"}));
    EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(TextInputTest, TextBeingComposedShowsAtTheCaretButIsNotTyped) {
    tapInput();
    type("ab");
    key("Left");
    // The caret stands between "a" and "b", so the field shows "ko" there while text() leaves it
    // out.
    app->pushComposition("ko");
    app->runFrames(1);
    EXPECT_EQ(input->field().text(), "akob");
    EXPECT_EQ(input->text(), "ab");
    // The typed "K" takes the place of the composed "ko" instead of joining it.
    type("K");
    EXPECT_EQ(input->text(), "aKb");
    EXPECT_EQ(input->field().text(), "aKb");
}

TEST_F(TextInputTest, FocusComesBackWithTheTextTypedSoFar) {
    tapInput();
    type("abc");
    input->setFocused(false);
    EXPECT_FALSE(entry->isActive());
    type("zz");
    // Text that arrives with no active session is dropped, not kept for the next focus.
    EXPECT_EQ(input->text(), "abc");
    // The tap lands at x = 50 in the input, left of "abc", which starts at 135. The "d" is still
    // expected at the end, so this tap must not move the caret to the start.
    tapInput();
    type("d");
    EXPECT_EQ(input->text(), "abcd");
}

TEST_F(TextInputTest, AnotherInputTakingTheKeyboardUnfocusesThisOne) {
    auto other = makeInput();
    tapInput();
    // Only one input holds the keyboard at a time, so focusing this one in code has to unfocus the
    // other, without any tap.
    other->setFocused(true);
    EXPECT_FALSE(input->focused());
    EXPECT_TRUE(other->focused());
    type("x");
    EXPECT_EQ(other->text(), "x");
    EXPECT_EQ(input->text(), "");
    EXPECT_EQ(input->caretRect().width, 0) << "no caret without focus";
}

TEST_F(TextInputTest, DestroyedWhileTypingEndsTheSessionQuietly) {
    tapInput();
    type("ab");
    // The input goes away with its session still open. Ending the session there keeps later text
    // and keys from reaching a destroyed object.
    input.reset();
    EXPECT_FALSE(entry->isActive());
    type("cd");
    key("Return");
    EXPECT_TRUE(submitted.empty());
}

TEST_F(TextInputTest, TabFromAButtonFocusesTheInputAndEnterInItSubmits) {
    TextButton ok(SliceSkin{}, 100, "OK");
    // Declared after the button, so the group is destroyed before it.
    FocusGroup group;
    group.add(ok);
    group.add(*input);
    // These keys go straight to the group and not through the app. With nothing focused, the first
    // Tab picks the member added first.
    group.handleKey({"Tab"});
    EXPECT_TRUE(ok.focused());
    group.handleKey({"Tab"});
    EXPECT_TRUE(input->focused());
    EXPECT_FALSE(ok.focused());
    type("7");
    key("Return");
    EXPECT_EQ(submitted, (std::vector<std::string>{"7"}));
}

}  // namespace
}  // namespace engine
