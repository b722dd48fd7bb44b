// Transforms, bounds in other spaces, local/global conversion and hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/display/Container.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"

using namespace engine;

namespace {

// Rotation and inversion work in floats, so results are compared with this margin and not exactly.
constexpr float kEps = 1e-4f;

void expectRect(const Rect& got, Rect want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
    EXPECT_NEAR(got.width, want.width, kEps);
    EXPECT_NEAR(got.height, want.height, kEps);
}

TEST(Matrix, ProductAppliesRightHandSideFirst) {
    const Matrix t = Matrix::translation(10, 0), s = Matrix::scaling(2, 2);
    // Scaling first takes (1, 1) to (2, 2) and the shift makes it (12, 2). The other way round the
    // shift gives (11, 1) and the scale (22, 2).
    EXPECT_EQ((t * s).transform({1, 1}), (Point{12, 2}));
    EXPECT_EQ((s * t).transform({1, 1}), (Point{22, 2}));
    const Matrix m = t * Matrix::rotation(0.3f) * s;
    const Point back = m.inverted().transform(m.transform({3, -4}));
    EXPECT_NEAR(back.x, 3, kEps);
    EXPECT_NEAR(back.y, -4, kEps);
    // A zero scale flattens one axis, so different points land on the same place and there is no
    // way back.
    EXPECT_FALSE(Matrix::scaling(0, 1).invertible());
}

TEST(Transform, PivotScaleRotationAndPosition) {
    Quad q(10, 20);
    q.setPivot(5, 10);
    q.setPosition(100, 50);
    // The position is where the pivot lands, so the corner sits at 100 - 5, 50 - 10. Doubling the
    // scale doubles the pivot's distance too, giving 100 - 10, 50 - 20.
    expectRect(q.bounds(), {95, 40, 10, 20});
    q.setScale(2);
    expectRect(q.bounds(), {90, 30, 20, 40});
    q.setRotation(std::numbers::pi_v<float> / 2);  // clockwise on screen: the tall box lies down
    // The 20 x 40 box turns about the pivot at (100, 50), which is also its centre, and becomes 40
    // x 20 with its corner at (80, 40). width() reports this turned extent.
    expectRect(q.bounds(), {80, 40, 40, 20});
    EXPECT_NEAR(q.width(), 40, kEps);
}

TEST(Transform, NegativeScaleMirrorsAboutThePivot) {
    Quad q(10, 4);
    q.setScaleX(-1);
    expectRect(q.bounds(), {-10, 0, 10, 4});
    const Point p = q.localToGlobal({2, 1});
    EXPECT_NEAR(p.x, -2, kEps);
    // With the pivot in the middle, x runs from (0 - 5) x -1 = 5 to (10 - 5) x -1 = -5, so the
    // quad mirrors in place.
    q.setPivot(5, 0);
    expectRect(q.bounds(), {-5, 0, 10, 4});
    // Hit tests follow the mirrored geometry.
    Container box;
    box.addChild(q);
    EXPECT_EQ(box.hitTest({-4, 1}), &q);
    EXPECT_EQ(box.hitTest({6, 1}), nullptr);
}

TEST(Transform, SetWidthKeepsTheScaleSign) {
    Quad q(10, 10);
    q.setScaleX(-2);
    q.setWidth(30);
    // The size of the scale comes from 30 / 10 = 3, and the sign is kept from before, so changing
    // the width does not undo a mirror.
    EXPECT_NEAR(q.scaleX(), -3, kEps);
    EXPECT_NEAR(q.width(), 30, kEps);
}

TEST(Bounds, InAnySpace) {
    Stage stage(200, 200);
    Container outer, inner;
    Quad q(10, 10);
    // Going up from `q`, its corner is (0, 5) in `inner` and (5, 5) in `outer`; there the scale of
    // 2 and the shift of 50 give 50 + 2 x 5 = 60 on both axes, with a size of 20.
    outer.setPosition(50, 50);
    outer.setScale(2);
    inner.setPosition(5, 0);
    q.setPosition(0, 5);
    stage.addChild(outer);
    outer.addChild(inner);
    inner.addChild(q);
    expectRect(q.getBounds(&q), {0, 0, 10, 10});
    expectRect(q.getBounds(&inner), {0, 5, 10, 10});
    expectRect(q.getBounds(&outer), {5, 5, 10, 10});
    // A null target space stands for global coordinates, here the same as the stage's.
    expectRect(q.getBounds(nullptr), {60, 60, 20, 20});
    expectRect(outer.getBounds(&stage), {60, 60, 20, 20});
    // Into a sibling branch's space, through the common root.
    Container other;
    other.setPosition(10, 10);
    stage.addChild(other);
    expectRect(q.getBounds(&other), {50, 50, 20, 20});
    // An ancestor measured in a descendant's space.
    expectRect(outer.getBounds(&q), {0, 0, 10, 10});
}

TEST(Bounds, EmptyContainerIsItsOriginAndClipLimitsBounds) {
    Container box;
    box.setPosition(7, 8);
    expectRect(box.bounds(), {7, 8, 0, 0});
    Quad q(100, 100);
    box.addChild(q);
    // The clip is in the container's own space: it cuts the 100 x 100 content down to 30 x 40, and
    // the position is applied afterwards.
    box.setClipRect(Rect{0, 0, 30, 40});
    expectRect(box.bounds(), {7, 8, 30, 40});
}

TEST(Conversion, LocalGlobalRoundTrip) {
    Stage stage(100, 100);
    Container c;
    c.setPosition(10, 20);
    c.setRotation(0.7f);
    c.setScale(1.5f);
    stage.addChild(c);
    Quad q(5, 5);
    q.setPosition(3, 4);
    c.addChild(q);
    const Point g = q.localToGlobal({1, 2});
    const Point l = q.globalToLocal(g);
    EXPECT_NEAR(l.x, 1, kEps);
    EXPECT_NEAR(l.y, 2, kEps);
    EXPECT_EQ(q.stage(), &stage);
}

TEST(HitTest, TopMostVisibleTouchableWins) {
    Stage stage(100, 100);
    // The two overlap between 25 and 50, so (30, 30) lies in both. The child added last is on top
    // and must win.
    Quad bottom(50, 50), top(50, 50);
    top.setPosition(25, 25);
    stage.addChild(bottom);
    stage.addChild(top);
    EXPECT_EQ(stage.hitTest({30, 30}), &top);
    EXPECT_EQ(stage.hitTest({10, 10}), &bottom);
    top.setVisible(false);
    EXPECT_EQ(stage.hitTest({30, 30}), &bottom);
    top.setVisible(true);
    top.setTouchable(false);
    // An untouchable object lets the touch fall through to what is below it, just as a hidden one
    // does.
    EXPECT_EQ(stage.hitTest({30, 30}), &bottom);
    // Empty stage area: the stage itself answers, outside it nothing does.
    EXPECT_EQ(stage.hitTest({90, 90}), &stage);
    EXPECT_EQ(stage.hitTest({150, 10}), nullptr);
}

TEST(HitTest, UntouchableContainerHidesItsWholeSubtree) {
    Stage stage(100, 100);
    Container box;
    Quad q(10, 10);
    box.addChild(q);
    stage.addChild(box);
    EXPECT_EQ(stage.hitTest({5, 5}), &q);
    box.setTouchable(false);
    // The touch passes through to the stage. Asked directly, the container has nothing behind it
    // to offer, so it returns null.
    EXPECT_EQ(stage.hitTest({5, 5}), &stage);
    EXPECT_EQ(box.hitTest({5, 5}), nullptr);
}

TEST(HitTest, ClipRectLimitsHits) {
    Container box;
    Quad q(100, 100);
    box.addChild(q);
    box.setClipRect(Rect{0, 0, 10, 10});
    EXPECT_EQ(box.hitTest({5, 5}), &q);
    EXPECT_EQ(box.hitTest({50, 50}), nullptr);
}

TEST(HitTest, ZeroScaleIsNeverHit) {
    Container box;
    Quad q(10, 10);
    // Hit testing has to bring the point into the quad's own space, which a zero scale makes
    // impossible. It must be a miss and not a division by zero.
    q.setScaleX(0);
    box.addChild(q);
    EXPECT_EQ(box.hitTest({0, 0}), nullptr);
}

TEST(HitTest, PolygonReplacesTheBounds) {
    // A diamond in a 40 x 20 footprint, raised by an eighth of the height.
    const float w = 40, h = 20;
    Quad tile(w, h);
    // With these sizes the corners are (0, -12.5), (20, -2.5), (0, 7.5) and (-20, -2.5), so most
    // of the diamond lies outside the quad's own 40 x 20 box. The probe (19, 5) is inside that box
    // but outside the diamond and must miss, while (0, -12) is the reverse and must hit.
    tile.setHitPolygon({{0, -5 * h / 8}, {w / 2, -h / 8}, {0, 3 * h / 8}, {-w / 2, -h / 8}});
    struct Probe {
        Point p;
        bool hit;
    } probes[] = {{{0, 0}, true},  {{0, -12}, true}, {{0, -13}, false}, {{19, -2.5f}, true}, {{19, 5}, false},
                  {{-15, 2}, false}, {{0, 7}, true},   {{0, 8}, false}};
    for (const auto& pr : probes) EXPECT_EQ(tile.hitTest(pr.p) != nullptr, pr.hit) << pr.p.x << "," << pr.p.y;
    tile.setTouchable(false);
    EXPECT_EQ(tile.hitTest({0, 0}), nullptr);
}

TEST(Polygon, EvenOddAndDegenerate) {
    const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(pointInPolygon({5, 5}, square));
    EXPECT_FALSE(pointInPolygon({15, 5}, square));
    // Two points enclose no area, so even a point on the line between them counts as outside.
    EXPECT_FALSE(pointInPolygon({5, 5}, {{0, 0}, {10, 10}}));
    // A self-overlapping star: its centre is outside by the even-odd rule.
    const std::vector<Point> star{{5, 0}, {8, 10}, {0, 4}, {10, 4}, {2, 10}};
    EXPECT_FALSE(pointInPolygon({5, 5}, star));
    EXPECT_TRUE(pointInPolygon({5, 1.5f}, star));
}

}  // namespace
