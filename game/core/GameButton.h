// The game's image button: icon buttons, upgrade cards and the HUD's buttons.
#pragma once

#include <string>

#include "engine/ui/ImageButton.h"

namespace quiblo {

// Takes the size of its up texture. Drawn with the game's smoothing unless
// overrideSmoothing names another ("none" turns it off); shrinks to
// scaledOnDown while held and fades to disabledAlpha while disabled.
class GameButton : public engine::ImageButton {
public:
    explicit GameButton(engine::TextureRef upState, std::string text = "", engine::TextureRef downState = nullptr,
                        std::string overrideSmoothing = "", float scaledOnDown = 1, float disabledAlpha = 1);

    // Whole points, so edges stay sharp.
    void move(int x, int y);
    void setSize(int w, int h);
};

}  // namespace quiblo
