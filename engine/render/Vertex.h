// One corner of a drawn quad, laid out like SDL_Vertex so a batch goes to SDL without copying.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// Position in output pixels; u/v normalised over the texture page.
struct Vertex {
    float x = 0, y = 0;
    Color color;
    float u = 0, v = 0;
};

}  // namespace engine
