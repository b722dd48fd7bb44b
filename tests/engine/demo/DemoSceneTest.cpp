// Screenshots of the demo scene, probed at positions worked out from the scene's layout.
#include "tools/demo/DemoScene.h"

#include "engine/anim/Transitions.h"
#include "engine/app/App.h"
#include "engine/display/Container.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/display/TexturePage.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using demo::DemoAtlas;
using demo::DemoScene;
using engine::Color;

// The stage at 1:1 in a 960 x 640 headless output, so stage points are pixels.
class DemoShot : public ::testing::Test {
protected:
    // The app has to exist before the scene, because the scene is built on the app's stage and
    // juggler. Stage and output sizes must also match, or the probes below would need scaling from
    // points to pixels.
    DemoShot() {
        engine::AppOptions o;
        o.headless = true;
        o.stageWidth = DemoScene::kStageWidth;
        o.stageHeight = DemoScene::kStageHeight;
        o.width = 960;
        o.height = 640;
        o.rememberWindow = false;
        app = std::make_unique<engine::App>(o);
        scene = std::make_unique<DemoScene>(app->stage(), app->juggler());
    }
    // The scene goes first because it was handed the app's stage and juggler. Resetting the app
    // first would leave it holding references to destroyed objects.
    ~DemoShot() override {
        scene.reset();
        app.reset();
    }

    // Renders one frame with a time step of zero, so taking a shot does not move any animation on,
    // and replaces `pixels` with the result. The probes read `pixels`, so a test has to call this
    // after each change it wants to see.
    void shoot() {
        app->runFrames(1, 0.0);
        pixels = app->headlessRenderer()->readPixels();
        // Saving is optional and has no effect on the checks. The file is named after the running
        // test, so several shots in one test share one file name.
        if (const char* dir = std::getenv("QUIBLO_SCREENSHOT_DIR")) {
            app->headlessRenderer()->savePng(std::string(dir) + "/" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        }
    }
    // Coordinates are cut down to whole pixels, so 17.9 reads pixel 17. This form packs the colour
    // for comparison with the atlas constants, while at() keeps the channels apart.
    uint32_t rgb(float x, float y) const { return pixels.pixel(static_cast<int>(x), static_cast<int>(y)).toRgb(); }
    Color at(float x, float y) const { return pixels.pixel(static_cast<int>(x), static_cast<int>(y)); }
    // Works out the background from a checkerboard of 16-pixel cells, using integer division. At
    // (20, 604) the cell is 1, 37, whose sum 38 is even, giving kPatternA; at (4, 604) it is 0,
    // 37, an odd sum, giving kPatternB. Coordinates must not be negative, since division rounds
    // towards zero there.
    static uint32_t pattern(int x, int y) {
        return ((x / 16 + y / 16) % 2) ? DemoAtlas::kPatternB : DemoAtlas::kPatternA;
    }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<DemoScene> scene;
    engine::ImageData pixels;
};

TEST_F(DemoShot, TiledBackgroundRepeatsThePattern) {
    shoot();
    ASSERT_EQ(pixels.width, 960);
    // The first three columns fall in neighbouring cells 0, 1 and 2, so the colour has to
    // alternate. 944 is the very first pixel of cell 59, which would show a pattern that had
    // drifted by one pixel across the screen.
    for (int x : {4, 20, 36, 500, 944}) {
        for (int y : {604, 620, 636}) EXPECT_EQ(rgb(x, y), pattern(x, y)) << x << "," << y;
    }
}

TEST_F(DemoShot, NineSlicePanelKeepsItsBorderAndStretchesItsMiddle) {
    shoot();
    const engine::Rect p = DemoScene::kPanel;
    // The 4-point frame stays 4 points wide on every side however large the panel is.
    EXPECT_EQ(rgb(p.x + 1, p.y + 200), DemoAtlas::kPanelBorder);
    // right() and bottom() lie one past the last pixel, so minus 2 still lands inside the 4-point
    // frame, while the minus 7 used for the fill is already past it.
    EXPECT_EQ(rgb(p.right() - 2, p.y + 200), DemoAtlas::kPanelBorder);
    EXPECT_EQ(rgb(p.x + 300, p.y + 1), DemoAtlas::kPanelBorder);
    EXPECT_EQ(rgb(p.x + 300, p.bottom() - 2), DemoAtlas::kPanelBorder);
    EXPECT_EQ(rgb(p.x + 6, p.y + 200), DemoAtlas::kPanelFill);
    EXPECT_EQ(rgb(p.right() - 7, p.bottom() - 7), DemoAtlas::kPanelFill);
    EXPECT_EQ(rgb(p.x + 400, p.y + 215), DemoAtlas::kPanelFill);
}

TEST_F(DemoShot, ThreeSliceButtonKeepsItsCaps) {
    shoot();
    const engine::Rect b = DemoScene::kButton;
    const float y = b.y + 3;
    // The probes bracket the cap: 8 points from either end must still be cap and 22 points must be
    // past it.
    EXPECT_EQ(rgb(b.x + 8, y), DemoAtlas::kButtonCap);
    EXPECT_EQ(rgb(b.right() - 8, y), DemoAtlas::kButtonCap);
    // Just past the cap: a plainly stretched texture would still show the cap here.
    EXPECT_EQ(rgb(b.x + 22, y), DemoAtlas::kButtonMiddle);
    EXPECT_EQ(rgb(b.right() - 22, y), DemoAtlas::kButtonMiddle);
    EXPECT_EQ(rgb(b.x + b.width / 2, y), DemoAtlas::kButtonMiddle);
}

TEST_F(DemoShot, AtlasGemsSitOnThePanel) {
    shoot();
    for (int i = 0; i < 4; ++i) {
        // Each gem is a 32-point diamond at scale 2 placed 95 points apart.
        const float cx = DemoScene::kPanel.x + 30 + i * 95.0f + 32, cy = DemoScene::kPanel.y + 30 + 32;
        // A gem is 64 points wide at scale 2, so its centre is 32 in from its corner. Gem 2 is
        // therefore probed 30 + 190 + 32 = 252 points from the panel's left edge.
        EXPECT_EQ(rgb(cx, cy), DemoAtlas::kGemColours[i]) << "gem " << i;
        // Two points inside the corner of the gem's 64-point box. A diamond leaves its corners
        // transparent, so the panel must show through.
        EXPECT_EQ(rgb(cx - 30, cy - 30), DemoAtlas::kPanelFill) << "outside gem " << i;
    }
}

TEST_F(DemoShot, GreyscaleCopyHasNoColourLeft) {
    shoot();
    // Each band is 32 points wide and is probed in its middle, so band 2 is read at 80. The same
    // offsets are used in both photos, which pairs each grey pixel with its coloured source.
    for (int band = 0; band < 4; ++band) {
        const float dx = band * 32.0f + 16, dy = 48;
        EXPECT_EQ(rgb(DemoScene::kPhoto.x + dx, DemoScene::kPhoto.y + dy), DemoAtlas::kPhotoBands[band]);
        const Color g = at(DemoScene::kGreyPhoto.x + dx, DemoScene::kGreyPhoto.y + dy);
        // Equal channels mean grey; the 2 leaves room for rounding. Black would pass that test as
        // well, so the last check asks for some brightness.
        EXPECT_LE(std::abs(g.r - g.g), 2) << "band " << band;
        EXPECT_LE(std::abs(g.g - g.b), 2) << "band " << band;
        EXPECT_GT(g.r, 20) << "band " << band;
    }
}

TEST_F(DemoShot, FlattenedContainerDrawsItsQuads) {
    shoot();
    // Checked first so that the colours below are known to come from the flattened drawing.
    EXPECT_TRUE(scene->flattened().isFlattened());
    // Quads stand four to a row, 20 points apart, and are probed 8 points in. Quad 5 is column 1,
    // row 1, so its probe is at 28, 28; 0 and 15 are opposite corners of the grid.
    for (int i : {0, 1, 5, 15}) {
        const float x = DemoScene::kFlattened.x + (i % 4) * 20.0f + 8, y = DemoScene::kFlattened.y + (i / 4) * 20.0f + 8;
        EXPECT_EQ(rgb(x, y), DemoScene::flattenedQuadColour(i)) << "quad " << i;
    }
    // The gaps between the quads show the background.
    const int gx = static_cast<int>(DemoScene::kFlattened.x + 17), gy = static_cast<int>(DemoScene::kFlattened.y + 8);
    EXPECT_EQ(rgb(gx, gy), pattern(gx, gy));
}

TEST_F(DemoShot, EachEasingLaneIsWhereItsCurveSays) {
    for (double t : {0.3, 0.75, 1.2}) {
        // Steps by the difference to the wanted time, so the clock lands on t whatever has already
        // run. The shot that follows adds nothing to it.
        app->runFrames(1, t - app->loop().elapsedTime());
        shoot();
        for (int lane = 0; lane < 3; ++lane) {
            // A lane takes 1.5 seconds, so the three times are 0.2, 0.5 and 0.8 of the way along.
            // All stay inside the first run, where the plain curve applies.
            const float ratio = engine::Transitions::apply(DemoScene::kLaneTransitions[lane], static_cast<float>(t / 1.5));
            const float x = DemoScene::kLaneStartX + (DemoScene::kLaneEndX - DemoScene::kLaneStartX) * ratio;
            EXPECT_NEAR(scene->laneGem(lane).x(), x, 0.01) << "lane " << lane << " at " << t;
            // The x check above covers only the property; this one shows that the gem was also
            // drawn there.
            EXPECT_EQ(rgb(x, DemoScene::kLaneY[lane]), DemoAtlas::kGemColours[lane]) << "lane " << lane << " at " << t;
        }
    }
}

TEST_F(DemoShot, StripIsClippedAndScrollsWithADrag) {
    shoot();
    const engine::Rect c = DemoScene::kStripClip;
    const float y = c.y + 50;
    // Tiles start 100 points apart and are 90 wide, so 45 is the middle of tile 0.
    EXPECT_EQ(rgb(c.x + 45, y), DemoScene::stripTileColour(0));
    // Tile 6 would be at 600..690, right of the window: clipped away.
    const int outX = static_cast<int>(c.right() + 20);
    EXPECT_EQ(rgb(outX, y), pattern(outX, static_cast<int>(y)));

    // Drag left by 250 points across two frames.
    app->touches().touchBegin(0, c.x + 500, y);
    app->runFrames(1);
    app->touches().touchMove(0, c.x + 400, y);
    app->runFrames(1);
    // The last move and the release both come before the next frame, and the strip must still
    // travel the full 500 - 250 = 250 points.
    app->touches().touchMove(0, c.x + 250, y);
    app->touches().touchEnd(0, c.x + 250, y);
    shoot();
    EXPECT_FLOAT_EQ(scene->strip().x(), -250);
    EXPECT_EQ(rgb(c.x + 20, y), DemoScene::stripTileColour(2));  // tile 2 now spans -50..40
    // After the drag tile 8 spans 800 - 250 = 550 to 640, measured from the window's left edge.
    EXPECT_EQ(rgb(c.right() - 20, y), DemoScene::stripTileColour(8));
    EXPECT_EQ(rgb(outX, y), pattern(outX, static_cast<int>(y)));

    // The drag stops at the last tile.
    app->touches().touchBegin(0, c.x + 500, y);
    app->touches().touchMove(0, c.x - 2000, y);
    app->touches().touchEnd(0, c.x - 2000, y);
    app->runFrames(1);
    // The last tile ends 10 points short of its 100-point pitch, at tiles x 100 - 10. Lining that
    // end up with the window's right edge gives this x as the furthest the strip may go left.
    EXPECT_FLOAT_EQ(scene->strip().x(), c.width - DemoScene::kStripTiles * 100.0f + 10.0f);
}

TEST_F(DemoShot, TextIsDrawnInsideItsBounds) {
    shoot();
    for (engine::TextField* field : {&scene->title(), &scene->bitmapText()}) {
        // The title needs an outline font, which a machine may lack; the bitmap text is checked
        // either way.
        if (field == &scene->title() && !scene->outlineFontLoaded()) continue;
        const engine::Rect r = field->textBounds();
        ASSERT_FALSE(r.empty());
        int bright = 0;
        for (float y = r.y; y < r.bottom(); y += 1) {
            for (float x = r.x; x < r.right(); x += 1) {
                // textBounds() is relative to the field, so the field's position is added to reach
                // stage pixels.
                const Color p = at(field->x() + x, field->y() + y);
                // A sum above 600 out of 765 counts as near-white. The comparison adds 1 or 0 to
                // the count.
                bright += (p.r + p.g + p.b) > 600;
            }
        }
        EXPECT_GT(bright, 20) << field->text();
    }
}

TEST_F(DemoShot, TitleCastsAShadow) {
    if (!scene->outlineFontLoaded()) GTEST_SKIP() << "no outline font installed";
    shoot();
    // Down and right of the lit glyph pixels, the shadow darkens the background.
    const engine::Rect r = scene->title().textBounds();
    int darkened = 0;
    // The scan goes 3 points past the right and bottom edges, since the shadow may fall outside
    // the text bounds.
    for (float y = r.y; y < r.bottom() + 3; y += 1) {
        for (float x = r.x; x < r.right() + 3; x += 1) {
            const int px = static_cast<int>(scene->title().x() + x), py = static_cast<int>(scene->title().y() + y);
            const Color p = at(px, py);
            // Compares with the pattern expected at this very pixel, so a dark cell of the
            // checkerboard is not taken for shadow.
            const Color bg = Color::rgb(pattern(px, py));
            // The pixel must be darker by more than 30 summed over three channels: against a
            // background of 300, 269 counts and 270 does not.
            darkened += (p.r + p.g + p.b) + 30 < (bg.r + bg.g + bg.b);
        }
    }
    EXPECT_GT(darkened, 20);
}

}  // namespace

namespace {

TEST_F(DemoShot, GameArtRowShowsAtMostFourFittedTextures) {
    auto page = engine::TexturePage::fromImage(engine::ImageData(112, 28, engine::Color::rgb(0xFF00FF)), 1.0f);
    const engine::TextureRef wide = engine::Texture::fromPage(page);
    // The null entry uses up no slot and the fifth texture is dropped. The first probe below
    // confirms that no gap was left at the start.
    EXPECT_EQ(scene->showGameArt({nullptr, wide, wide, wide, wide, wide}), 4);
    shoot();
    // 112 x 28 scaled by 0.5 to fit 56 points: 56 x 14 at each slot.
    const engine::Rect a = DemoScene::kGameArt;
    EXPECT_EQ(rgb(a.x + 28, a.y + 7), 0xFF00FFu);
    EXPECT_EQ(rgb(a.x + 3 * 70 + 28, a.y + 7), 0xFF00FFu);
    // The fitted texture is only 14 points high, so 20 down must be background. A texture
    // stretched to fill a 56-point square would cover this pixel.
    const int below = static_cast<int>(a.y + 20);
    EXPECT_EQ(rgb(a.x + 28, below), pattern(static_cast<int>(a.x + 28), below));
}

}  // namespace
