// The display-object properties a tween can animate by name.
#pragma once

namespace engine {

enum class TweenProperty { X, Y, ScaleX, ScaleY, Alpha, Rotation, PivotX, PivotY };

// Short spelling for call sites: `.animate(Property::Alpha, 0.0f)`.
using Property = TweenProperty;

}  // namespace engine
