// Gallery pictures: the play background of the level type, the menu backdrop, the panel at the centre.
#include "tools/gallery/GalleryScene.h"

#include <cmath>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TiledImage.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"

namespace gallery {
namespace {

std::string backgroundTexture(int levelType) {
    switch (levelType) {
        case quiblo::Common::LEVELTYPE_BLUE: return "layer-bg-tile-blue";
        case quiblo::Common::LEVELTYPE_ORANGE: return "layer-bg-tile-orange";
        case quiblo::Common::LEVELTYPE_ALGAE: return "layer-bg-tile-algae";
        case quiblo::Common::LEVELTYPE_PINK: return "layer-bg-tile-pink";
        case quiblo::Common::LEVELTYPE_PURPLE: return "layer-bg-tile-purple";
        case quiblo::Common::LEVELTYPE_GREEN: return "layer-bg-tile-green";
        case quiblo::Common::LEVELTYPE_RED: return "layer-bg-tile-red";
        case quiblo::Common::LEVELTYPE_CHRISTMAS: return "layer-bg-tile-christmas";
        default: return "layer-bg-tile";
    }
}

}  // namespace

GalleryScene::GalleryScene(engine::Stage& stage) : stage_(stage) {}

GalleryScene::~GalleryScene() { clear(); }

const std::vector<int>& GalleryScene::levelTypes() {
    static const std::vector<int> types = {0, 1, 2, 3, 4, 5, 6, 7, quiblo::Common::LEVELTYPE_CHRISTMAS};
    return types;
}

const std::vector<GalleryScene::Size>& GalleryScene::stageSizes() {
    static const std::vector<Size> sizes = {{960, 640}, {1136, 640}, {853, 640}};
    return sizes;
}

void GalleryScene::setStageSize(Size size) {
    stage_.setStageSize(static_cast<float>(size.width), static_cast<float>(size.height));
    quiblo::Constants::PLAYERWIDTH = size.width;
    quiblo::Constants::PLAYERHEIGHT = size.height;
    quiblo::Constants::centerGameArea(size.width, size.height);
}

void GalleryScene::clear() {
    panel_.reset();
    backdrop_.reset();
    background_.reset();
}

void GalleryScene::show(const GalleryEntry& entry, int levelType, const Report& report) {
    clear();
    // Player data set-up may set the level type for its mode: the picture's type wins.
    if (entry.prepare) entry.prepare();
    quiblo::Common::LevelType = levelType;
    const float w = stage_.stageWidth(), h = stage_.stageHeight();
    background_ = std::make_unique<engine::TiledImage>(quiblo::Assets::getTexture(backgroundTexture(levelType)), w, h,
                                                       static_cast<float>(quiblo::Constants::BGBASESCALE));
    stage_.addChild(*background_);
    // The menu backdrop: 0x111111 at a quarter opacity over the play scene.
    if (entry.centred) {
        backdrop_ = std::make_unique<engine::Quad>(w, h, engine::Color{0x11, 0x11, 0x11, 64});
        stage_.addChild(*backdrop_);
    }
    panel_ = entry.make(report);
    if (!panel_) return;
    if (entry.centred) {
        const quiblo::GameRect::Center c = quiblo::Constants::GAMEAREA.center();
        // Whole points: the software renderer leaves hairlines between slices at half points.
        panel_->setPosition(static_cast<float>(std::round(c.x)), static_cast<float>(std::round(c.y)));
    }
    stage_.addChild(*panel_);
}

}  // namespace gallery
