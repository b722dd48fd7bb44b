// Editable text entry with a prompt (the code-entry field): keyboard text in, the edited line out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct TextEntryOptions {
    std::string prompt;          // shown while the text is empty, e.g. "[ENTER CODE HERE]"
    std::string initialText;
    std::size_t maxLength = 64;  // in characters (UTF-8 code points)
};

// The game draws the field; this service owns the text, the caret and the
// keyboard. Editing is shared by every platform; platforms only show and hide
// their keyboard and read their clipboard. The frame loop (or a test) feeds
// typed text and keys in.
//
// onChange runs after every edit of the text, onCaret when only the caret or
// the text being composed moved, onSubmit when the player confirms (Enter),
// onCancel when they back out (Escape); the entry ends itself on both. onEnd
// runs whenever a session ends for any reason, a new begin() included, so a
// field that started a session learns that it no longer has the keyboard.
class TextEntry {
public:
    virtual ~TextEntry() = default;

    struct Callbacks {
        std::function<void(const std::string&)> onChange;
        std::function<void(const std::string&)> onSubmit;
        std::function<void()> onCancel;
        std::function<void()> onCaret;
        std::function<void()> onEnd;
    };

    void begin(const TextEntryOptions& options, Callbacks callbacks);
    void end();
    bool isActive() const { return active_; }
    // Changes with every begin(), so a field can tell its session from a later one.
    uint64_t session() const { return session_; }

    const std::string& text() const { return text_; }
    const std::string& prompt() const { return options_.prompt; }
    // What to draw: the text, or the prompt while the text is empty.
    const std::string& displayText() const { return text_.empty() ? options_.prompt : text_; }
    // The caret as a count of characters before it (0 .. length).
    std::size_t caret() const;
    // Text an input method is composing at the caret; not part of text() until typed.
    const std::string& composition() const { return composition_; }

    // Input, ignored while not active. Control characters and invalid UTF-8
    // are dropped; text past maxLength is cut. Text goes in at the caret.
    void typeText(const std::string& utf8);
    void paste() { typeText(clipboardText()); }
    void setComposition(const std::string& utf8);
    void backspace();
    void deleteForward();
    void moveLeft();
    void moveRight();
    void moveHome();
    void moveEnd();
    void submit();
    void cancel();

    // The platform clipboard's text (empty when there is none).
    virtual std::string clipboardText() const { return {}; }

protected:
    virtual void showKeyboard() = 0;
    virtual void hideKeyboard() = 0;

private:
    void caretMoved(std::size_t newByte);
    void finish();

    bool active_ = false;
    uint64_t session_ = 0;
    TextEntryOptions options_;
    Callbacks callbacks_;
    std::string text_;
    std::string composition_;
    std::size_t caretByte_ = 0;  // always on a character boundary
};

}  // namespace engine
