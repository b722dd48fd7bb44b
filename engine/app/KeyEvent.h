// A key press or release as the game sees it, without platform types.
#pragma once

#include <string>

namespace engine {

// `key` is the key's name as the platform spells it ("Escape", "Space", "A",
// "AC Back" for Android's back button).
struct KeyEvent {
    std::string key;
    bool pressed = true;
    bool repeat = false;
    bool ctrl = false, alt = false, shift = false;
};

}  // namespace engine
