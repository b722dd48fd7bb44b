// Editable text entry with a prompt (the code-entry field): keyboard text in, the edited line out.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct TextEntryOptions {
    std::string prompt;          // shown while the text is empty, e.g. "[ENTER CODE HERE]"
    std::string initialText;
    std::size_t maxLength = 64;  // in characters (UTF-8 code points)
};

// The game draws the field; this service owns the text and the keyboard.
// Editing is shared by every platform; platforms only show and hide their
// keyboard. The frame loop (or a test) feeds typed text and keys in.
// onChange runs after every edit, onSubmit when the player confirms (Enter),
// onCancel when they back out (Escape); the entry ends itself on both.
class TextEntry {
public:
    virtual ~TextEntry() = default;

    struct Callbacks {
        std::function<void(const std::string&)> onChange;
        std::function<void(const std::string&)> onSubmit;
        std::function<void()> onCancel;
    };

    void begin(const TextEntryOptions& options, Callbacks callbacks);
    void end();
    bool isActive() const { return active_; }

    const std::string& text() const { return text_; }
    const std::string& prompt() const { return options_.prompt; }
    // What to draw: the text, or the prompt while the text is empty.
    const std::string& displayText() const { return text_.empty() ? options_.prompt : text_; }

    // Input, ignored while not active. Control characters and invalid UTF-8
    // are dropped; text past maxLength is cut.
    void typeText(const std::string& utf8);
    void backspace();
    void submit();
    void cancel();

protected:
    virtual void showKeyboard() = 0;
    virtual void hideKeyboard() = 0;

private:
    bool active_ = false;
    TextEntryOptions options_;
    Callbacks callbacks_;
    std::string text_;
};

}  // namespace engine
