// PanelParts: the background, text and shadow every panel shares.
#include "game/ui/PanelParts.h"

#include <cmath>

#include "engine/display/NineSliceImage.h"
#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/Constants.h"

namespace quiblo {
namespace {

// The generated background's size in texture points.
constexpr float kFallbackBgWidth = 720;
constexpr float kFallbackBgHeight = 96;

}  // namespace

// The size falls back to the constants when the texture is null, and the image is created either
// way, so callers get a non-null object to lay out against.
std::unique_ptr<engine::NineSliceImage> PanelParts::menuBackground() {
    const MenuBgTextures t = Assets::getMenuBgTextures();
    const float tw = t.texture ? t.texture->width() : kFallbackBgWidth;
    const float th = t.texture ? t.texture->height() : kFallbackBgHeight;
    auto image = std::make_unique<engine::NineSliceImage>(t.texture, t.grid, tw, th);
    image->setScale(static_cast<float>(Constants::MENUBASESCALE));
    // Any setting other than "none" turns smoothing on.
    image->setSmoothing(Constants::DEFAULTSMOOTHING != "none");
    return image;
}

// Lays the text out in unscaled units and then scales the field, so the width on screen matches
// the request: width 300 at scale 0.5 makes a field 600 wide that shows as 300. Its x is in the
// parent's units and so uses the unscaled half width; 301 gives -150.5, which rounds to -151.
std::unique_ptr<engine::TextField> PanelParts::centredText(const std::string& text, const std::string& font, float size,
                                                           uint32_t color, double width, double scale) {
    // A zero or negative scale counts as 1, which keeps the division below defined.
    const double s = scale > 0 ? scale : 1.0;
    auto field = std::make_unique<engine::TextField>(static_cast<float>(width / s), 0, text, font, size,
                                                     engine::Color::rgb(color));
    // The field is created with height 0 and relies on this to grow to its text.
    field->setAutoSize(engine::AutoSize::Vertical);
    field->setHAlign(engine::HAlign::Center);
    field->setVAlign(engine::VAlign::Top);
    field->setScale(static_cast<float>(s));
    field->setTouchable(false);
    // Whole-pixel left edge: bitmap glyphs stay crisp.
    field->setX(static_cast<float>(std::round(-width / 2)));
    return field;
}

engine::TextShadow PanelParts::headerShadow() {
    return engine::TextShadow::atAngle(2, 45, engine::Color::rgb(0x333333), 0.75f, /*inner=*/true);
}

}  // namespace quiblo
