// A one-line text input drawn on the display list and edited through the text-entry service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Container.h"
#include "engine/ui/Focusable.h"

namespace engine {

class Quad;
class TextEntry;
class TextField;

struct TextInputOptions {
    std::string prompt;  // shown, in promptColor, while nothing is typed
    std::size_t maxLength = 64;
    std::string fontName = "FixedSysE";
    float fontSize = 36;
    Color textColor = Color::rgb(0x333333);
    Color promptColor = Color::rgb(0x999999);
    Color caretColor = Color::rgb(0x333333);
    // Fills the box behind the text, so the field reads as one; transparent draws nothing.
    Color background{0, 0, 0, 0};
    float backgroundInset = 0;  // left and right, in the input's points
};

// Focus (a tap on it, or a FocusGroup) starts a session of the text entry with
// what was typed so far, and shows the caret; the session's typing, editing
// (Backspace, Delete, Left, Right, Home, End), paste and length limit are the
// entry's. Enter ends the session and reports a submit, Escape ends it and
// reports a cancel; both only lose focus, the text stays. Another field taking
// the entry, or this input being destroyed, ends its session quietly.
class TextInput : public Container, public Focusable {
public:
    // `entry` defaults to the services' text entry.
    TextInput(float width, float height, TextInputOptions options, TextEntry* entry = nullptr);
    ~TextInput() override;

    // What was typed (never the prompt).
    const std::string& text() const { return text_; }
    const std::string& prompt() const { return options_.prompt; }
    bool showingPrompt() const;
    std::size_t maxLength() const { return options_.maxLength; }

    void setOnChange(std::function<void(const std::string&)> f) { onChange_ = std::move(f); }
    void setOnSubmit(std::function<void(const std::string&)> f) { onSubmit_ = std::move(f); }
    void setOnCancel(std::function<void()> f) { onCancel_ = std::move(f); }

    bool canFocus() const override { return visible() && touchable(); }
    bool focused() const override;
    void setFocused(bool on) override;
    bool activate() override;
    DisplayObject& focusObject() override { return *this; }

    TextField& field() { return *field_; }
    const TextField& field() const { return *field_; }
    // The caret in this input's space (zero size while not focused).
    Rect caretRect() const;

private:
    void begin();
    void sync();
    float advanceOf(const std::string& utf8) const;

    TextEntry& entry_;
    TextInputOptions options_;
    TextField* field_ = nullptr;
    Quad* caret_ = nullptr;
    std::string text_;
    std::size_t caretIndex_ = 0;  // characters before the caret
    uint64_t session_ = 0;        // the entry's session this input started, 0 for none
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::function<void(const std::string&)> onChange_;
    std::function<void(const std::string&)> onSubmit_;
    std::function<void()> onCancel_;
};

}  // namespace engine
