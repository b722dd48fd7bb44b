// A tiny 5 x 7 pixel bitmap font made in memory, so the demo shows bitmap text without asset files.
#pragma once

#include "engine/text/BitmapFont.h"

#include <memory>

namespace demo {

// Digits, capital letters (small letters map onto them), space and - ! . ,
// native size 8 (glyphs 5 x 7 on a 6-point advance).
class DemoFont {
public:
    static std::shared_ptr<engine::BitmapFont> create(const std::string& name);
};

}  // namespace demo
