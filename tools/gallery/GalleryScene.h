// The stage a gallery picture is drawn on: the level's background, the menu backdrop and one panel.
#pragma once

#include <memory>
#include <string>

#include "tools/gallery/GalleryEntry.h"

namespace engine {
class DisplayObject;
class Quad;
class Stage;
class TiledImage;
}  // namespace engine

namespace gallery {

class GalleryScene {
public:
    explicit GalleryScene(engine::Stage& stage);
    ~GalleryScene();

    // The level types the gallery colours panels with, in order.
    static const std::vector<int>& levelTypes();
    // The three stage sizes every picture is drawn at.
    struct Size {
        int width, height;
    };
    static const std::vector<Size>& stageSizes();

    // Sets the stage size and the game's layout values (PLAYERWIDTH, PLAYERHEIGHT, GAMEAREA) for it.
    void setStageSize(Size size);
    // Builds the entry in the level type's colours over its background.
    void show(const GalleryEntry& entry, int levelType, const Report& report);
    engine::DisplayObject* panel() const { return panel_.get(); }
    void clear();

private:
    engine::Stage& stage_;
    std::unique_ptr<engine::TiledImage> background_;
    std::unique_ptr<engine::Quad> backdrop_;
    std::unique_ptr<engine::DisplayObject> panel_;
};

}  // namespace gallery
