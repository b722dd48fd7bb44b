// A static rectangle member that stands for a GameRect field of the current game runtime.
#pragma once

#include "game/core/GameRect.h"
#include "game/core/RuntimeField.h"

namespace quiblo {

// RuntimeField for a GameRect, with its sides reachable as members
// (`Constants::TILERECT.width`, `Constants::GAMEAREA.center()`).
template <auto Get, auto... Path>
class RuntimeRect : public RuntimeField<Get, Path...> {
public:
    using RuntimeField<Get, Path...>::operator=;

    static inline RuntimeField<Get, Path..., &GameRect::x> x{};
    static inline RuntimeField<Get, Path..., &GameRect::y> y{};
    static inline RuntimeField<Get, Path..., &GameRect::width> width{};
    static inline RuntimeField<Get, Path..., &GameRect::height> height{};

    GameRect::Center center() const { return this->value().center(); }
};

}  // namespace quiblo
