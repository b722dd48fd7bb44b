// An image with the game's texture smoothing and an integer move.
#pragma once

#include "engine/display/Image.h"
#include "engine/display/Texture.h"

namespace quiblo {

// Every image of the game is drawn with Constants::DEFAULTSMOOTHING.
class GameImage : public engine::Image {
public:
    explicit GameImage(engine::TextureRef texture);

    // Places the image on whole points (no blurred half-pixel edges).
    void move(int x, int y);
};

}  // namespace quiblo
