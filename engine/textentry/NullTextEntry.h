// The text-entry test double: no keyboard, input and the clipboard come from the test.
#pragma once

#include <string>

#include "engine/textentry/TextEntry.h"

namespace engine {

class NullTextEntry : public TextEntry {
public:
    bool keyboardShown() const { return keyboardShown_; }
    // What a paste reads.
    std::string clipboard;
    std::string clipboardText() const override { return clipboard; }

protected:
    void showKeyboard() override { keyboardShown_ = true; }
    void hideKeyboard() override { keyboardShown_ = false; }

private:
    bool keyboardShown_ = false;
};

}  // namespace engine
