// The general dialog: title, message, optional footer and code input, and a BACK/OK, NO/YES and SKIP row.
#pragma once

#include <optional>
#include <string>

#include "game/Menu.h"

namespace engine {
class TextInput;
}

namespace quiblo {

// The constructor's arguments, by the names the dialog's design gives them.
struct AlertArgs {
    std::string hdr;             // title
    std::string msg;             // message
    ButtonHandler ok;            // OK or YES
    ButtonHandler back;          // BACK or NO
    bool hideBack = false;
    std::optional<ButtonHandler> skip;  // a SKIP button when given
    bool yesNo = false;
    std::string ftr;             // footer line
    ButtonSlot okBtn;            // replaces the OK / YES button
    bool reverseButtons = false;
    int paddingBtmMult = 0;      // extra gaps at the bottom
    bool showInput = false;      // the code input
    double bgwidth = 0;          // requested background width; 0 for the natural one
};

// Every alert of the game is one of these. The row, left to right: BACK (150)
// or NO (120) unless hidden, then the custom button or YES (120) or OK (120),
// then SKIP (150) when a skip handler is given. With the input, Enter in it
// presses OK. The input takes at most CODE_MAX_LENGTH printable characters.
class Alert : public Menu {
public:
    static constexpr std::size_t CODE_MAX_LENGTH = 32;
    static inline const std::string INPUT_PROMPT = "[ENTER CODE HERE]";

    explicit Alert(AlertArgs args);
    ~Alert() override;

    // The typed text (case unchanged) when the alert has the input; nothing otherwise.
    std::optional<std::string> getInput() const;
    engine::TextInput* input() const { return input_; }
    engine::TextField* message() const { return msgtxt_; }
    engine::TextField* footer() const { return ftrtxt_; }

    // Gives the keyboard to the input, when there is one.
    void focusInput();

protected:
    void init() override;

private:
    void makeRow();

    std::string msg_;
    std::string ftr_;
    ButtonHandler okCallback;
    ButtonHandler backCallback;
    std::optional<ButtonHandler> skipCallback;
    bool hideBackBtn;
    bool useYesNo;
    ButtonSlot okAlt;
    int paddingBtmMultiplier;
    bool enableInput;
    double bgWidth_;
    engine::TextField* msgtxt_ = nullptr;
    engine::TextField* ftrtxt_ = nullptr;
    engine::TextInput* input_ = nullptr;
};

}  // namespace quiblo
