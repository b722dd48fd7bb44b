// Activation and deactivation, links, message boxes and the text entry.
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/lifecycle/NullLifecycle.h"
#include "engine/textentry/NullTextEntry.h"
#include "engine/lifecycle/SdlLifecycle.h"
#include "engine/textentry/SdlTextEntry.h"

namespace engine {
namespace {

// Exercises the app's contact with the system around it: going active and inactive, opening links,
// message boxes and typing text. App events feed a lifecycle that calls its listeners only when
// the combined state of focus and foreground really changes. A text entry, once begun, cleans and
// caps what is typed, reports each edit and ends by submit or cancel. The doubles are driven
// directly, while the SDL versions are fed hand-made events, so no window is needed.
struct Counter {
    int activations = 0;
    int deactivations = 0;
};

// The app is active only with both focus and foreground. Losing focus and then going to the
// background is one deactivation; regaining focus alone changes nothing, and the return to the
// foreground completes the one activation. The last focus event finds the app already active.
TEST(Lifecycle, ListenersHearEachRealChangeOnce) {
    NullLifecycle life;
    Counter n;
    life.addActivationListener([&] { ++n.activations; });
    life.addDeactivationListener([&] { ++n.deactivations; });
    EXPECT_TRUE(life.isActive());

    life.handleAppEvent(AppEvent::FocusLost);
    life.handleAppEvent(AppEvent::WillEnterBackground);  // already inactive: no second call
    EXPECT_FALSE(life.isActive());
    EXPECT_EQ(n.deactivations, 1);

    life.handleAppEvent(AppEvent::FocusGained);  // still in the background
    EXPECT_FALSE(life.isActive());
    EXPECT_EQ(n.activations, 0);

    life.handleAppEvent(AppEvent::DidEnterForeground);
    EXPECT_TRUE(life.isActive());
    life.handleAppEvent(AppEvent::FocusGained);
    EXPECT_EQ(n.activations, 1);
    EXPECT_EQ(n.deactivations, 1);
}

TEST(Lifecycle, RemovedListenerIsNotCalledAndListenersMayRemoveThemselves) {
    NullLifecycle life;
    int calls = 0;
    // Declared before the listener because the lambda refers to it and reads it only when called,
    // after the assignment below has filled it in.
    int id = 0;
    id = life.addDeactivationListener([&] {
        ++calls;
        // Removing a listener from inside its own call must not upset the round of calls that is
        // under way.
        life.removeListener(id);
    });
    int other = life.addDeactivationListener([&] { ADD_FAILURE() << "removed listener called"; });
    life.removeListener(other);
    life.handleAppEvent(AppEvent::FocusLost);
    // Focus has to come back in between; without it the second loss would be no change and would
    // prove nothing about the removal.
    life.handleAppEvent(AppEvent::FocusGained);
    life.handleAppEvent(AppEvent::FocusLost);
    EXPECT_EQ(calls, 1);
}

TEST(Lifecycle, SdlFocusAndBackgroundEventsMapToAppEvents) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(SdlLifecycle::appEventOf(e), AppEvent::FocusLost);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    EXPECT_EQ(SdlLifecycle::appEventOf(e), AppEvent::FocusGained);
    // A window event that does not concern focus gives no app event, even though its outer type is
    // the same.
    e.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_FALSE(SdlLifecycle::appEventOf(e).has_value());
    e.type = SDL_APP_WILLENTERBACKGROUND;
    EXPECT_EQ(SdlLifecycle::appEventOf(e), AppEvent::WillEnterBackground);
    e.type = SDL_APP_DIDENTERFOREGROUND;
    EXPECT_EQ(SdlLifecycle::appEventOf(e), AppEvent::DidEnterForeground);
    e.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(SdlLifecycle::appEventOf(e).has_value());
}

// The scheme is matched without regard to case and something must follow it. Spaces and line
// breaks are refused anywhere, as is text without one of the allowed schemes.
TEST(Lifecycle, OnlyWebAndMailAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    for (const Case& c : {Case{"https://twitter.com/intent/tweet?text=hi%20there", true},
                          Case{"http://example.com", true}, Case{"HTTPS://EXAMPLE.COM", true},
                          Case{"mailto:support@example.com?subject=Quiblo", true}, Case{"https://", false},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"--help", false}, Case{"https://a.com/ b", false}, Case{"https://a.com/\nb", false},
                          Case{"", false}}) {
        EXPECT_EQ(Lifecycle::isOpenableUrl(c.url), c.openable) << c.url;
    }
}

TEST(Lifecycle, SdlOpenUrlRefusesOtherSchemesWithALogLine) {
    SdlLifecycle life;
    LogCapture log;
    EXPECT_FALSE(life.openUrl("file:///etc/passwd"));
    EXPECT_EQ(log.lineCount(), 1);
}

TEST(Lifecycle, DoubleRecordsLinksAndAnswersMessageBoxesWhenTold) {
    NullLifecycle life;
    EXPECT_TRUE(life.openUrl("https://example.com"));
    // The setting changes only the answer; the refused link is still recorded, which is why two
    // are counted below.
    life.openUrlResult = false;
    EXPECT_FALSE(life.openUrl("https://example.com/2"));
    EXPECT_EQ(life.openedUrls().size(), 2u);

    // No answer uses -2: buttons count from 0 and -1 means no box could be shown. It therefore
    // proves that the callback has not run yet.
    int chosen = -2;
    life.messageBox("ANDROID ID", "abc-123", {"OK"}, [&](int i) { chosen = i; });
    EXPECT_EQ(chosen, -2) << "waits for the test to answer";
    ASSERT_EQ(life.openMessageBoxes().size(), 1u);
    EXPECT_EQ(life.openMessageBoxes().front().title, "ANDROID ID");
    EXPECT_TRUE(life.answerMessageBox(0));
    EXPECT_EQ(chosen, 0);
    // An answered box is gone, so a second answer finds none waiting.
    EXPECT_FALSE(life.answerMessageBox(0));

    life.messageBoxSupported = false;
    life.messageBox("t", "m", {"OK"}, [&](int i) { chosen = i; });
    // Without message boxes the callback runs at once with -1, so a caller is not left waiting.
    EXPECT_EQ(chosen, -1);
}

TEST(Lifecycle, KeepAwakeIsRemembered) {
    SdlLifecycle life;  // without video SDL has no screen saver to switch; the wish is kept
    life.keepAwake(true);
    EXPECT_TRUE(life.isKeptAwake());
    life.keepAwake(false);
    EXPECT_FALSE(life.isKeptAwake());
}

// Collects what the callbacks report; submitted stays empty until a submit arrives.
struct EntryLog {
    std::vector<std::string> changes;
    std::string submitted;
    int cancels = 0;
};

// The callbacks, for an edit, a submit and a cancel, refer to the caller's log, which must live as
// long as the entry may call them.
TextEntry::Callbacks callbacks(EntryLog& log) {
    return {[&](const std::string& t) { log.changes.push_back(t); }, [&](const std::string& t) { log.submitted = t; },
            [&] { ++log.cancels; }};
}

TEST(TextEntry, EditsWithinTheLengthCapAndSubmits) {
    NullTextEntry entry;
    EntryLog log;
    // The three values are the placeholder, the initial text and the longest length in characters.
    // The placeholder is displayed only while the text is empty.
    entry.begin({"[ENTER CODE HERE]", "", 6}, callbacks(log));
    EXPECT_TRUE(entry.keyboardShown());
    EXPECT_EQ(entry.displayText(), "[ENTER CODE HERE]");
    entry.typeText("AB");
    entry.typeText("C\x01\n\tD");  // control characters dropped
    entry.typeText("EFGH");         // cut at six characters
    EXPECT_EQ(entry.text(), "ABCDEF");
    entry.backspace();
    EXPECT_EQ(entry.displayText(), "ABCDE");
    entry.submit();
    EXPECT_EQ(log.submitted, "ABCDE");
    EXPECT_FALSE(entry.isActive());
    EXPECT_FALSE(entry.keyboardShown());
    entry.typeText("X");  // ignored once ended
    EXPECT_EQ(entry.text(), "ABCDE");
    // Typing after the end is not reported either, so the last change is still the one made by the
    // backspace.
    EXPECT_EQ(log.changes.back(), "ABCDE");
}

TEST(TextEntry, InitialTextIsCleanedAndCappedButNotReportedAsAnEdit) {
    NullTextEntry entry;
    EntryLog log;
    // Cleaning comes before capping: without the line break the text is ABCDEFG, cut to ABCD.
    // Capping first would leave only ABC.
    entry.begin({"[ENTER CODE HERE]", "AB\nCDEFG", 4}, callbacks(log));
    EXPECT_EQ(entry.text(), "ABCD");
    EXPECT_TRUE(log.changes.empty());
    entry.cancel();
    EXPECT_EQ(log.cancels, 1);
    EXPECT_TRUE(log.submitted.empty());
}

TEST(TextEntry, CountsCharactersNotBytesAndDropsBrokenUtf8) {
    NullTextEntry entry;
    EntryLog log;
    entry.begin({"", "", 3}, callbacks(log));
    entry.typeText("\xc3\xa9\xff\xe2\x82\xac\xc3");  // é, a stray byte, €, a cut-off sequence
    EXPECT_EQ(entry.text(), "\xc3\xa9\xe2\x82\xac");
    // The accented letter and the euro sign take five bytes but count as two characters, so a cap
    // of 3 leaves room for just the x.
    entry.typeText("xyz");
    EXPECT_EQ(entry.text(), "\xc3\xa9\xe2\x82\xacx");
    entry.backspace();
    entry.backspace();  // removes the whole three-byte euro sign
    EXPECT_EQ(entry.text(), "\xc3\xa9");
}

TEST(TextEntry, SdlEventsDriveTheDesktopEntry) {
    SdlTextEntry entry;
    EntryLog log;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "Q1", sizeof text.text.text);
    // False means the event was not used; an entry that has not begun must not swallow typing.
    EXPECT_FALSE(entry.handleEvent(text)) << "not active yet";

    entry.begin({"[ENTER CODE HERE]", "", 16}, callbacks(log));
    EXPECT_TRUE(entry.handleEvent(text));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(entry.handleEvent(motion));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    EXPECT_TRUE(entry.handleEvent(key));
    // The two typed characters lose their last one, which shows that the key event acted as a
    // backspace.
    EXPECT_EQ(entry.text(), "Q");
    key.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_TRUE(entry.handleEvent(key));
    EXPECT_EQ(log.cancels, 1);
    EXPECT_FALSE(entry.isActive());
}

// Delivery translates SDL events for an entry that knows nothing of SDL, so typed text and the
// Return key reach the double just as they would the desktop one.
TEST(TextEntry, SdlEventsReachAnyEntryThroughDeliver) {
    NullTextEntry entry;
    EntryLog log;
    entry.begin({"", "", 16}, callbacks(log));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "PIP5", sizeof text.text.text);
    EXPECT_TRUE(SdlTextEntry::deliver(entry, text));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(SdlTextEntry::deliver(entry, key));
    EXPECT_EQ(log.submitted, "PIP5");
}

}  // namespace
}  // namespace engine
