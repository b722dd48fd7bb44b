// Batching: which quads share one draw call, checked by a table of scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/CountingBackend.h"

using namespace engine;

namespace {

// Renders small scenes to a counting backend and compares the draw calls and quads of the frame.
// Neighbouring quads share a draw until the texture page, smoothing or clip changes; hidden
// objects and quads outside the output or their clip add nothing. The table test turns a scene
// string into objects, character by character in drawing order, and the tests after it cover
// culling.
TextureRef page(Color c, int w = 8, int h = 8) { return Texture::fromPage(TexturePage::fromImage(ImageData(w, h, c))); }

// A scene in one string: 'A'/'B' images of atlas A or B, 'a' an A image with smoothing off,
// 'q' a coloured quad, '[' ... ']' children of a clipped container, 'h' a hidden A image.
struct Case {
    const char* name;
    const char* scene;
    int drawCalls;
    int quads;
};

class BatchingTable : public ::testing::TestWithParam<Case> {};

TEST_P(BatchingTable, DrawCallsFollowTextureAndClipChanges) {
    const Case& c = GetParam();
    auto atlasA = page({255, 0, 0, 255}, 64, 64), atlasB = page({0, 0, 255, 255}, 64, 64);
    // Two regions of one page: the A images alternate between them, so the table also shows that a
    // new region alone starts no new draw.
    auto a1 = Texture::subTexture(atlasA, {0, 0, 8, 8}), a2 = Texture::subTexture(atlasA, {8, 0, 8, 8});
    auto b1 = Texture::subTexture(atlasB, {0, 0, 8, 8});
    Stage stage(100, 100);
    // The innermost open container is at the back, the stage at the bottom. Brackets in a scene
    // must balance, since an extra ']' would pop the stage and leave nothing to add to.
    std::vector<Container*> stack{&stage};
    float x = 0;
    int n = 0;
    for (const char* p = c.scene; *p; ++p) {
        Container& into = *stack.back();
        std::unique_ptr<DisplayObject> obj;
        switch (*p) {
            case 'A': obj = std::make_unique<Image>(n++ % 2 ? a1 : a2); break;
            case 'B': obj = std::make_unique<Image>(b1); break;
            case 'a': {
                auto img = std::make_unique<Image>(a1);
                img->setSmoothing(false);
                obj = std::move(img);
                break;
            }
            case 'h': obj = std::make_unique<Image>(a1); obj->setVisible(false); break;
            case 'q': obj = std::make_unique<Quad>(4, 4, Color{0, 255, 0, 255}); break;
            case '[': {
                auto& box = into.addOwnedChild(std::make_unique<Container>());
                box.setClipRect(Rect{0, 0, 90, 90});
                stack.push_back(&box);
                continue;
            }
            case ']': stack.pop_back(); continue;
        }
        // Six objects end at 45 + 8 = 53, inside both the 90-point clip and the output, so none is
        // culled. A new scene letter needs a case above, as obj must be set here.
        obj->setPosition(x, 10);
        x += 9;
        into.addOwnedChild(std::move(obj));
    }
    CountingBackend backend(100, 100);
    backend.render(stage);
    EXPECT_EQ(backend.lastFrameStats().drawCalls, c.drawCalls) << c.scene;
    EXPECT_EQ(backend.lastFrameStats().quads, c.quads) << c.scene;
}

// In "A[A]A" the clip goes on and off, giving 3 draws; in "A[]A" nothing is drawn under the clip,
// so the outer images still share one. The names become test names, which gtest limits to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BatchingTable,
    ::testing::Values(Case{"OneAtlasIsOneDraw", "AAAAAA", 1, 6}, Case{"AtlasesABAAreThreeDraws", "AABBAA", 3, 6},
                      Case{"ClipToggleAddsOne", "AA[AA]", 2, 4}, Case{"ClipOnAndOffAddsTwo", "A[A]A", 3, 3},
                      Case{"QuadsBatchTogether", "qqqq", 1, 4}, Case{"QuadBetweenImagesSplits", "AqA", 3, 3},
                      Case{"SmoothingChangeSplits", "AaA", 3, 3}, Case{"HiddenObjectsCostNothing", "AhA", 1, 2},
                      Case{"EmptyClipDrawsNothing", "A[]A", 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Batching, QuadsOutsideTheOutputAreCulled) {
    auto tex = page({255, 0, 0, 255});
    Stage stage(100, 100);
    Image inside(tex), outside(tex);
    outside.setPosition(200, 10);
    stage.addChild(inside);
    stage.addChild(outside);
    CountingBackend backend(100, 100);
    backend.render(stage);
    EXPECT_EQ(backend.lastFrameStats().quads, 1);
}

}  // namespace

namespace {

TEST(Batching, QuadsOutsideTheirClipAreDropped) {
    auto tex = page({255, 0, 0, 255});
    Stage stage(100, 100);
    Container strip;
    strip.setClipRect(Rect{0, 0, 20, 20});
    Image shown(tex), scrolledAway(tex);
    // x = 40 is past the 20-point clip but well inside the 100-point output, so only the clip can
    // drop this image.
    scrolledAway.setPosition(40, 0);
    strip.addChild(shown);
    strip.addChild(scrolledAway);
    stage.addChild(strip);
    CountingBackend backend(100, 100);
    backend.render(stage);
    EXPECT_EQ(backend.lastFrameStats().quads, 1);
}

}  // namespace
