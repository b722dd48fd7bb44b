// The pieces every panel and the banner are made of: the menu background, centred texts, the header shadow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/TextShadow.h"

namespace engine {
class NineSliceImage;
class TextField;
}  // namespace engine

namespace quiblo {

class PanelParts {
public:
    PanelParts() = delete;

    // "menu-bg-3scale" as a nine-slice at MENUBASESCALE with the game's
    // smoothing, at the texture's size. A missing texture draws nothing but
    // keeps the generated texture's size, so texts still lay out.
    static std::unique_ptr<engine::NineSliceImage> menuBackground();
    // A text field `width` points wide once scaled by `scale`, centred, growing
    // downwards, its left edge on a whole point at -width / 2.
    static std::unique_ptr<engine::TextField> centredText(const std::string& text, const std::string& font, float size,
                                                          uint32_t color, double width, double scale);
    // The inner shadow of headers and titles.
    static engine::TextShadow headerShadow();
};

}  // namespace quiblo
