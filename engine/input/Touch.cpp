// Touch positions in any object's coordinate space.
#include "engine/input/Touch.h"

#include "engine/display/DisplayObject.h"

namespace engine {

Point Touch::getLocation(const DisplayObject& space) const { return space.globalToLocal(global); }

Point Touch::getPreviousLocation(const DisplayObject& space) const { return space.globalToLocal(previousGlobal); }

// Subtracts after converting, so the result is in the space's own coordinates. Local positions
// (12, 5) now and (10, 8) before give (2, -3).
Point Touch::movement(const DisplayObject& space) const {
    const Point now = getLocation(space);
    const Point before = getPreviousLocation(space);
    return {now.x - before.x, now.y - before.y};
}

}  // namespace engine
