// Building the demo scene: slices, tiles, text, filters, clipping, flattening, tweens and a drag.
#include "tools/demo/DemoScene.h"

#include "engine/display/ColorMatrixFilter.h"
#include "engine/display/Container.h"
#include "engine/display/DropShadowFilter.h"
#include "engine/display/Image.h"
#include "engine/display/NineSliceImage.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/display/ThreeSliceImage.h"
#include "engine/display/TiledImage.h"
#include "engine/input/TouchEvent.h"
#include "engine/text/FontRegistry.h"
#include "tools/demo/DemoFont.h"

#include <algorithm>
#include <filesystem>

namespace demo {
namespace {

using engine::Color;

// Outline (TrueType) faces tried in turn; the first is installed by the set-up script.
const char* const kOutlineFaces[] = {
    "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Hands the child over to the parent but returns it under its concrete type, so callers can go on
// setting it up. The reference is good only while the parent keeps the child.
template <class T>
T& own(engine::Container& parent, std::unique_ptr<T> child) {
    return parent.addOwnedChild(std::move(child));
}

}  // namespace

uint32_t DemoScene::stripTileColour(int i) {
    static constexpr uint32_t colours[] = {0xC03030, 0xC07030, 0xC0B030, 0x80C030, 0x30C050, 0x30C0A0,
                                           0x30A0C0, 0x3060C0, 0x5030C0, 0x9030C0, 0xC030A0, 0xC03060};
    // In C++ the remainder keeps the sign of i, so the second step brings it back into range: -1
    // gives -1, then 11; 12 gives 0. The table must hold kStripTiles entries.
    return colours[((i % kStripTiles) + kStripTiles) % kStripTiles];
}

// Compares column parity with row parity to make a checkerboard on a grid four wide: i = 0 and i =
// 5 are light, i = 4 (column 0, row 1) is purple.
uint32_t DemoScene::flattenedQuadColour(int i) { return (i % 2 == (i / 4) % 2) ? 0xF0F0F0 : 0x8040C0; }

// Members are initialised in header order, so atlas_ is complete before the body runs and the
// build methods can take textures from it. Fonts are registered before any text field names them.
DemoScene::DemoScene(engine::Stage& stage, engine::Juggler& juggler)
    : stage_(stage), scope_(juggler), root_(std::make_unique<engine::Container>()) {
    root_->name = "demo";
    // Attached by reference: root_ stays owned by the scene, not by the stage.
    stage_.addChild(*root_);

    auto& fonts = engine::FontRegistry::shared();
    // The registry is shared, so a font registered earlier under this name is reused.
    if (!fonts.contains(kBitmapFont)) {
        if (auto font = DemoFont::create(kBitmapFont)) fonts.registerBitmapFont(kBitmapFont, font);
    }
    outlineFontLoaded_ = fonts.contains(kOutlineFont);
    for (const char* face : kOutlineFaces) {
        if (outlineFontLoaded_) break;
        // A face that exists but fails to register leaves the flag false, so the loop goes on to
        // the next one. If none works, the scene is still built and outlineFontLoaded() reports
        // false.
        if (std::filesystem::exists(face)) outlineFontLoaded_ = fonts.registerTrueType(kOutlineFont, face);
    }

    // The stage-sized background is added first and the other parts follow; within a part, the
    // panel or button likewise goes in before its gems, text or label.
    buildBackground();
    buildPanel();
    buildButton();
    buildPhotos();
    buildFlattened();
    buildLanes();
    buildStrip();
}

// The scope stops every tween the scene started.
DemoScene::~DemoScene() = default;

// Unusable textures are skipped without using up a slot, so the row has no gaps. Slots count from
// 0 on each call, so a second call places its images at the same positions as the first.
int DemoScene::showGameArt(const std::vector<engine::TextureRef>& textures) {
    int shown = 0;
    for (const engine::TextureRef& t : textures) {
        if (shown == 4) break;
        // The size test also keeps the divisions below from dividing by zero.
        if (!t || t->width() <= 0 || t->height() <= 0) continue;
        auto& image = own(*root_, std::make_unique<engine::Image>(t));
        // The smaller ratio keeps the proportions and fits both sides: 112 x 56 gives min(0.5, 1)
        // and shows as 56 x 28. Smaller textures are enlarged.
        image.setScale(std::min(56.0f / t->width(), 56.0f / t->height()));
        // Steps of 70 leave at least 14 points between images; the fourth starts at 870 and ends
        // by 926, within the row's right edge of 940.
        image.setPosition(kGameArt.x + shown * 70.0f, kGameArt.y);
        ++shown;
    }
    return shown;
}

void DemoScene::buildBackground() {
    own(*root_, std::make_unique<engine::TiledImage>(atlas_.get("pattern"), kStageWidth, kStageHeight, 1.0f));

    auto title = std::make_unique<engine::TextField>(kStageWidth - 40, 50, "Quiblo engine demo", kOutlineFont, 32,
                                                     Color::rgb(0xFFFFFF));
    title->setPosition(20, 10);
    title->setHAlign(engine::HAlign::Left);
    title->setFilter(std::make_shared<engine::DropShadowFilter>(3.0f, 45.0f, Color::rgb(0x000000), 0.8f, 2.0f));
    // A plain pointer for title(); the text field itself belongs to root_.
    title_ = &own(*root_, std::move(title));
}

void DemoScene::buildPanel() {
    auto& panel = own(*root_, std::make_unique<engine::NineSliceImage>(atlas_.get("panel"), DemoAtlas::kPanelGrid,
                                                                      kPanel.width, kPanel.height));
    panel.setPosition(kPanel.x, kPanel.y);
    for (int i = 0; i < 4; ++i) {
        auto& gem = own(*root_, std::make_unique<engine::Image>(atlas_.get("gem-" + std::to_string(i))));
        gem.setScale(2.0f);
        // At scale 2 a gem is 64 wide, so steps of 95 leave gaps of 31. The last one spans 335 to
        // 399, inside the panel's right edge at 440.
        gem.setPosition(kPanel.x + 30 + i * 95.0f, kPanel.y + 30);
    }
    auto text = std::make_unique<engine::TextField>(kPanel.width - 40, 40, "Bitmap font 0123456789!", kBitmapFont,
                                                    16, Color::rgb(0xFFF0C0));
    text->setPosition(kPanel.x + 20, kPanel.y + 130);
    text->setHAlign(engine::HAlign::Left);
    bitmapText_ = &own(*root_, std::move(text));
}

void DemoScene::buildButton() {
    auto& button = own(*root_, std::make_unique<engine::ThreeSliceImage>(atlas_.get("button"),
                                                                        engine::Direction::Horizontal,
                                                                        DemoAtlas::kButtonCapWidth,
                                                                        DemoAtlas::kButtonCapWidth, kButton.width));
    button.setPosition(kButton.x, kButton.y);
    // The label keeps to the middle of the button so its ends stay plain.
    auto label = std::make_unique<engine::TextField>(kButton.width - 80, kButton.height - 12, "PLAY", kOutlineFont, 20,
                                                     Color::rgb(0x103010));
    label->setPosition(kButton.x + 40, kButton.y + 6);
    // The label is a sibling lying over the button, not its child, so a touch it took would not
    // count as a touch on the button.
    label->setTouchable(false);
    own(*root_, std::move(label));
    // The captured reference stays good because the listener is held by the button itself.
    button.addTouchListener([this, &button](engine::TouchEvent& e) {
        if (e.getTouch(button, engine::TouchPhase::Began)) {
            // Two passes with reverse take alpha down to 0.6 and back, so the button ends as it
            // began.
            scope_.tween(button, 0.1, {.transition = "easeInOut", .repeatCount = 2, .reverse = true})
                .animate(engine::Property::Alpha, 0.6f)
                .release();
        }
    });
}

void DemoScene::buildPhotos() {
    auto& photo = own(*root_, std::make_unique<engine::Image>(atlas_.get("photo")));
    photo.setScale(2.0f);
    photo.setPosition(kPhoto.x, kPhoto.y);
    auto& grey = own(*root_, std::make_unique<engine::Image>(atlas_.get("photo")));
    grey.setScale(2.0f);
    grey.setPosition(kGreyPhoto.x, kGreyPhoto.y);
    auto filter = std::make_shared<engine::ColorMatrixFilter>();
    filter->greyscale();
    // Both photos use the same atlas region, so the greyscale is set on this image and leaves the
    // colour one alone.
    grey.setFilter(filter);
}

void DemoScene::buildFlattened() {
    auto& box = own(*root_, std::make_unique<engine::Container>());
    box.name = "flattened";
    box.setPosition(kFlattened.x, kFlattened.y);
    for (int i = 0; i < 16; ++i) {
        auto& q = own(box, std::make_unique<engine::Quad>(16, 16, Color::rgb(flattenedQuadColour(i))));
        // Index 6 is column 2, row 1, so it goes to (40, 20); 16-point quads on 20-point steps
        // leave gaps of 4.
        q.setPosition((i % 4) * 20.0f, (i / 4) * 20.0f);
    }
    // Called only once all the quads are placed, so the flattened form holds the finished grid.
    box.flatten();
    flattened_ = &box;
}

void DemoScene::buildLanes() {
    for (int lane = 0; lane < 3; ++lane) {
        auto label = std::make_unique<engine::TextField>(160, 20, kLaneTransitions[lane], kBitmapFont, 16,
                                                         Color::rgb(0xFFFFFF));
        label->setHAlign(engine::HAlign::Left);
        label->setPosition(kLaneStartX - 20, kLaneY[lane] - 38);
        own(*root_, std::move(label));

        auto& gem = own(*root_, std::make_unique<engine::Image>(atlas_.get("gem-" + std::to_string(lane))));
        gem.setPivot(16, 16);  // centred on its lane position
        gem.setPosition(kLaneStartX, kLaneY[lane]);
        laneGems_[lane] = &gem;
        // All lanes share start, end and duration, so any difference in x between the gems comes
        // from the transition alone.
        scope_.tween(gem, kTweenSeconds, {.transition = kLaneTransitions[lane], .repeatCount = 0, .reverse = true})
            .animate(engine::Property::X, kLaneEndX)
            .release();
    }
}

void DemoScene::buildStrip() {
    auto& clip = own(*root_, std::make_unique<engine::Container>());
    clip.name = "strip-clip";
    clip.setPosition(kStripClip.x, kStripClip.y);
    // The rectangle is in the container's own coordinates, hence the origin 0, 0 and not the stage
    // position.
    clip.setClipRect(engine::Rect{0, 0, kStripClip.width, kStripClip.height});
    // A backdrop so a drag anywhere in the window hits the clip, not only the tiles.
    own(clip, std::make_unique<engine::Quad>(kStripClip.width, kStripClip.height, Color::rgb(0x101820)));
    // The strip is a separate container inside the clip, so it can slide while the window and
    // backdrop stay still.
    auto& strip = own(clip, std::make_unique<engine::Container>());
    strip.name = "strip";
    for (int i = 0; i < kStripTiles; ++i) {
        auto& tile = own(strip, std::make_unique<engine::Quad>(90, 90, Color::rgb(stripTileColour(i))));
        // 90-point tiles set 5 down are centred in the 100-point window.
        tile.setPosition(i * 100.0f, 5);
    }
    strip_ = &strip;
    // The last tile ends at 11 * 100 + 90 = 1190, so the limit is 600 - 1200 + 10 = -590, where
    // that edge meets the window's right edge. The 10 takes off the gap after the last tile.
    const float minX = kStripClip.width - kStripTiles * 100.0f + 10.0f;
    // minX is captured by value because it is a local that ends with this method.
    clip.addTouchListener([this, &clip, minX](engine::TouchEvent& e) {
        const engine::Touch* t = e.getTouch(clip, engine::TouchPhase::Moved);
        if (!t) return;
        // Measured in the clip's space, which does not move during the drag as the strip's own
        // space does.
        const float dx = t->movement(clip).x;
        // Clamping stops the drag at both ends: from -580, a move of -30 ends at -590. The clamp
        // needs minX <= 0, so the tiles must stay at least as wide as the window.
        strip_->setX(std::clamp(strip_->x() + dx, minX, 0.0f));
    });
}

}  // namespace demo
