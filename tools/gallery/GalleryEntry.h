// One picture of the gallery: a name and how to build what it shows.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class DisplayObject;
}

namespace gallery {

// What a built panel may tell its owner; the gallery prints it.
using Report = std::function<void(const std::string&)>;

struct GalleryEntry {
    std::string name;
    // Builds the panel with the current level type, stage size and player data.
    std::function<std::unique_ptr<engine::DisplayObject>(const Report&)> make;
    // Panels sit at the centre of the game area over the menu backdrop; the
    // banner places itself and shows over the play scene.
    bool centred = true;
    // Runs before make: the player data the picture needs (mode, bank, ...).
    std::function<void()> prepare;
};

}  // namespace gallery
