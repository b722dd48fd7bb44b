// An image with the game's texture smoothing and an integer move.
#include "game/core/GameImage.h"

#include <utility>

#include "game/Constants.h"

namespace quiblo {

GameImage::GameImage(engine::TextureRef texture) : engine::Image(std::move(texture)) {
    // "none" is the only smoothing that turns filtering off.
    setSmoothing(std::string(Constants::DEFAULTSMOOTHING) != "none");
}

void GameImage::move(int x, int y) { setPosition(static_cast<float>(x), static_cast<float>(y)); }

}  // namespace quiblo
