// The engine demo scene: one screen showing every display, text, filter, tween and touch feature.
#pragma once

#include "engine/anim/Juggler.h"
#include "engine/app/OwnerScope.h"
#include "engine/core/Geometry.h"
#include "engine/display/Texture.h"
#include "tools/demo/DemoAtlas.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Container;
class DisplayObject;
class Image;
class NineSliceImage;
class Stage;
class TextField;
class ThreeSliceImage;
class TiledImage;
}  // namespace engine

namespace demo {

// Built onto a 960 x 640 stage. The positions are constants so screenshot tests
// can work out where each part must show. The scene owns everything it adds.
class DemoScene {
public:
    static constexpr float kStageWidth = 960, kStageHeight = 640;
    static constexpr engine::Rect kPanel{20, 70, 420, 230};         // nine-slice panel
    static constexpr engine::Rect kButton{40, 320, 240, 32};        // three-slice button
    static constexpr engine::Point kPhoto{480, 80};                 // colour photo, scale 2
    static constexpr engine::Point kGreyPhoto{640, 80};             // the same, greyscale
    static constexpr engine::Point kFlattened{820, 80};             // 4 x 4 quads of 16, 20 apart
    static constexpr engine::Rect kStripClip{20, 420, 600, 100};    // clipped strip window
    static constexpr int kStripTiles = 12;                          // 90 x 90 each, 100 apart
    static constexpr float kLaneStartX = 500, kLaneEndX = 900;      // tween lanes (gem centres)
    static constexpr float kLaneY[3] = {250, 300, 350};
    static constexpr engine::Rect kGameArt{660, 535, 280, 60};      // optional row of generated game art
    static constexpr double kTweenSeconds = 1.5;
    static constexpr const char* kLaneTransitions[3] = {"linear", "easeInOut", "easeOutBounce"};
    static constexpr const char* kBitmapFont = "demo-bitmap";
    static constexpr const char* kOutlineFont = "demo-outline";

    static uint32_t stripTileColour(int i);
    static uint32_t flattenedQuadColour(int i);

    DemoScene(engine::Stage& stage, engine::Juggler& juggler);
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // Shows up to four textures (e.g. from the game's generated atlases) in
    // the kGameArt row, each scaled to fit a 56-point square; answers how many.
    int showGameArt(const std::vector<engine::TextureRef>& textures);

    engine::Container& root() { return *root_; }
    engine::Container& strip() { return *strip_; }
    engine::Container& flattened() { return *flattened_; }
    engine::TextField& title() { return *title_; }
    engine::TextField& bitmapText() { return *bitmapText_; }
    engine::DisplayObject& laneGem(int lane) { return *laneGems_.at(lane); }
    bool outlineFontLoaded() const { return outlineFontLoaded_; }

private:
    void buildBackground();
    void buildPanel();
    void buildButton();
    void buildPhotos();
    void buildFlattened();
    void buildLanes();
    void buildStrip();

    engine::Stage& stage_;
    engine::OwnerScope scope_;
    DemoAtlas atlas_;
    std::unique_ptr<engine::Container> root_;
    engine::Container* strip_ = nullptr;
    engine::Container* flattened_ = nullptr;
    engine::TextField* title_ = nullptr;
    engine::TextField* bitmapText_ = nullptr;
    std::array<engine::DisplayObject*, 3> laneGems_{};
    bool outlineFontLoaded_ = false;
};

}  // namespace demo
