// GameButton: the game's smoothing, integer placement and sizing.
#include "game/core/GameButton.h"

#include "engine/display/Image.h"
#include "game/Constants.h"

namespace quiblo {

// Builds an image button on engine::ImageButton, settling its smoothing once at construction and
// handing whole-number positions and sizes to the engine as floats.
GameButton::GameButton(engine::TextureRef upState, std::string text, engine::TextureRef downState,
                       std::string overrideSmoothing, float scaledOnDown, float disabledAlpha)
    : engine::ImageButton(std::move(upState), std::move(text), std::move(downState)) {
    const std::string smoothing = overrideSmoothing.empty() ? Constants::DEFAULTSMOOTHING : overrideSmoothing;
    // The image is told only on or off, so any name other than "none" switches smoothing on.
    image().setSmoothing(smoothing != "none");
    setScaleWhenDown(scaledOnDown);
    setDisabledAlpha(disabledAlpha);
}

void GameButton::move(int x, int y) { setPosition(static_cast<float>(x), static_cast<float>(y)); }

void GameButton::setSize(int w, int h) {
    setWidth(static_cast<float>(w));
    setHeight(static_cast<float>(h));
}

}  // namespace quiblo
