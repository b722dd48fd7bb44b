// The text-entry test double: no keyboard, input comes from the test.
#pragma once

#include "engine/textentry/TextEntry.h"

namespace engine {

class NullTextEntry : public TextEntry {
public:
    bool keyboardShown() const { return keyboardShown_; }

protected:
    void showKeyboard() override { keyboardShown_ = true; }
    void hideKeyboard() override { keyboardShown_ = false; }

private:
    bool keyboardShown_ = false;
};

}  // namespace engine
