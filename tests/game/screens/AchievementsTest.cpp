// The trophies screen: which trophies get a badge, their icons, the badge size halved once, the fit factor, the drag.
#include <cmath>

#include "engine/display/NineSliceImage.h"
#include "engine/display/TextField.h"
#include "game/Achievements.h"
#include "game/core/GameImage.h"
#include "game/core/GameJuggler.h"
#include "game/data/AchievementDefinition.h"
#include "game/ui/StripScroller.h"
#include "game/ui/TrophyBadge.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace quiblo {
namespace {

using testing::ScreenTest;

// With the phone layout MENUBASESCALE is 1: icons 56 / 0.9 high, badges a
// quarter of the 720-point background / 0.9 wide, and 56 / 0.9 + 60 high.
constexpr double kIconH = 56 / 0.9;
// In numbers, an icon is about 62.2 high, a badge 200 wide and about 122.2 high, before the fit
// factor shrinks them.
constexpr double kBadgeW = 180 / 0.9;
constexpr double kBadgeH = 56 / 0.9 + 60;

class AchievementsTest : public ScreenTest {
protected:
    // The BACK handler from records adds its word to pressed, so a test can tell a press that
    // reached its handler from one that did nothing.
    Achievements& open() {
        return show(Menu::make<Achievements>("hdr-gameover", std::vector<ButtonSlot>{ButtonSpec{"BACK", 150}},
                                             std::vector<ButtonHandler>{records("back")}));
    }
    // The definition is copied before grouprank is changed, so the shared table keeps its own
    // value. The entry goes straight into PlayerAchievements and bypasses recordAchievement, which
    // lets a test hold even a daily trophy. The id has to exist in the table, because the lookup
    // result is dereferenced unchecked.
    void hold(const std::string& id, int grouprank) {
        AchievementDefinition held = *findAchievementDefinition(id);
        held.grouprank = grouprank;
        Common::Data->PlayerAchievements.push_back(held);
    }
    // Settling after a drag runs on the juggler's clock. Moving that clock by hand makes the
    // intermediate positions repeatable.
    void advance(double seconds) { GameJuggler::get().advanceTime(seconds); }
};

TEST_F(AchievementsTest, APlayerWithNoAchievementsSeesTwentyNineDimmedBadges) {
    Achievements& a = open();
    ASSERT_EQ(a.badges().size(), 29u);
    EXPECT_EQ(a.title()->text(), "YOUR TROPHIES");
    for (const TrophyBadge* b : a.badges()) {
        SCOPED_TRACE(b->id());
        EXPECT_FALSE(b->held());
        EXPECT_FLOAT_EQ(b->icon().alpha(), 0.25f);
        // With a start position of 0, rfind can match at the very front and nowhere else, so npos
        // means the id does not begin with "daily".
        EXPECT_EQ(b->id().rfind("daily", 0), std::string::npos) << "daily ones never appear";
    }
    // A rank trophy that is not held takes the suffix "-gray"; the other kinds use their icon name
    // as it is and are dimmed by alpha alone.
    EXPECT_EQ(a.badge("rank-3")->textureName(), "rank-3-gray");
    EXPECT_EQ(a.badge("rank-20")->textureName(), "rank-20-gray");
    EXPECT_EQ(a.badge("unlock-blue")->textureName(), "world-blue");
    EXPECT_EQ(a.badge("puzzle-christmas")->textureName(), "santa-hat");
    EXPECT_EQ(a.badge("rank-3")->caption().text(), "Rookie");
    EXPECT_EQ(a.badge("rank-3")->reward().text(), "+1000 PIPS");
    // An id without a badge gives null, so callers that pass an uncertain id must check the result
    // before using it.
    EXPECT_EQ(a.badge("daily-5"), nullptr);
}

TEST_F(AchievementsTest, AHeldRankTrophyWearsTheColourOfTheGroupRankItWasEarnedIn) {
    // The current group rank has to differ from the ranks stored below, otherwise the fallback for
    // -1 could not be told from a stored rank. Here 5 yields pink, while the stored 2 yields blue.
    Common::Data->GroupRank = 5;
    hold("rank-1", 2);
    hold("rank-2", 100);
    hold("rank-3", 101);  // puzzle play past the tutorial: no colour word
    hold("rank-4", -1);   // the current group rank
    // The rank 3 stored here must leave no trace in the texture name, since the colour suffix
    // belongs to the rank trophies.
    hold("unlock-orange", 3);
    // Daily entries are never kept, and never shown however often they were paid.
    hold("daily-5", 3);
    Achievements& a = open();
    EXPECT_EQ(a.badges().size(), 29u);
    // rank-3 is the case that separates the two signs of holding a trophy: it is held and drawn at
    // full alpha, yet its texture is still the gray one. Code that took "-gray" to mean "not held"
    // would be wrong.
    const struct {
        const char* id;
        const char* texture;
        bool held;
    } cases[] = {{"rank-1", "rank-1-blue", true},     {"rank-2", "rank-2-santa", true},
                 {"rank-3", "rank-3-gray", true},     {"rank-4", "rank-4-pink", true},
                 {"rank-5", "rank-5-gray", false},    {"unlock-orange", "world-orange", true},
                 {"winner", "winner", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const TrophyBadge* b = a.badge(c.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->textureName(), c.texture);
        EXPECT_EQ(b->held(), c.held);
        EXPECT_FLOAT_EQ(b->icon().alpha(), c.held ? 1.0f : 0.25f);
        // A texture name could be well formed and still match no picture, so the texture itself is
        // checked too.
        EXPECT_NE(b->icon().texture(), nullptr);
    }
}

TEST_F(AchievementsTest, AMissingIconShowsTheQuestionMarkInTheSamePlace) {
    AchievementDefinition def = *findAchievementDefinition("unlock-blue");
    def.icon = "no-such-trophy";
    TrophyBadge missing(def, nullptr, -1, kIconH, 2 * kBadgeW);
    // Both badges get the same arguments apart from the icon name, so a difference in height or
    // position could come only from the fallback picture.
    TrophyBadge found(*findAchievementDefinition("unlock-blue"), nullptr, -1, kIconH, 2 * kBadgeW);
    EXPECT_EQ(missing.textureName(), "icon-questionmark");
    EXPECT_EQ(missing.icon().texture(), Assets::getTexture("icon-questionmark"));
    EXPECT_FLOAT_EQ(missing.icon().height(), found.icon().height());
    EXPECT_FLOAT_EQ(missing.icon().x(), found.icon().x());
    // An empty icon name takes the same fallback as an unknown one. iconName is static, so this
    // needs no badge.
    def.icon.clear();
    EXPECT_EQ(TrophyBadge::iconName(def, nullptr, -1), "icon-questionmark");
}

TEST_F(AchievementsTest, ABadgeIsDrawnAtTwiceItsSizeAndHalvedOnce) {
    Achievements& a = open();
    const double k = a.fitFactor();
    ASSERT_GT(k, 0);
    EXPECT_NEAR(a.badgeWidth(), kBadgeW, 1e-9);
    EXPECT_NEAR(a.badgeHeight(), kBadgeH, 1e-9);
    // The position checks below depend on this cell: three badge widths to the right and two row
    // steps down.
    const TrophyBadge& b = *a.badge("rank-7");  // column 3, row 2
    // The scale k / 2 and the doubled icon height belong together: 2 * 62.2 * k / 2 gives 62.2 * k
    // on screen. Changing one without the other would draw icons at half or double size.
    EXPECT_NEAR(b.scaleX(), k / 2, 1e-6);
    EXPECT_NEAR(b.icon().height(), 2 * kIconH, 1e-3) << "drawn at twice the size";
    // On screen the icon is iconH * k high: halved once, not twice.
    const engine::Rect icon = b.icon().getBounds(a.strip());
    EXPECT_NEAR(icon.height, kIconH * k, 0.01);
    EXPECT_NEAR(b.x(), 3 * kBadgeW * k, 1e-3);
    // At the test height of 640 the spacing is floor(17.8) = 17, so rows lie 17 / 4 = 4.25 apart.
    // That gap is added after scaling and does not shrink with k.
    const double p = std::floor(640 / 36.0);
    EXPECT_NEAR(b.y(), 2 * (kBadgeH * k + p / 4), 1e-3);
    // The badge fills its cell, no more.
    EXPECT_LE(b.getBounds(a.strip()).height, kBadgeH * k + 0.5);
}

TEST_F(AchievementsTest, TheFitFactorKeepsTitleAndFourRowsInsideNinetyPercentOfTheScreen) {
    // At 640 the spacing is 17, leaving 576 - 119 = 457 less the title for four rows that need
    // about 489, so the factor falls below 1. At 400 it is 360 - 77 = 283 less the title. At 1000
    // there is room to spare, and the factor stops at 1 instead of enlarging the badges.
    const struct {
        int height;
        bool shrinks;
    } screens[] = {{640, true}, {400, true}, {1000, false}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.height);
        // The stage gets its size before the screen is opened, so the layout is computed for this
        // height.
        setStageSize(960, s.height);
        Achievements& a = open();
        const double p = std::floor(s.height / 36.0);
        if (!s.shrinks) {
            EXPECT_EQ(a.fitFactor(), 1);
            continue;
        }
        EXPECT_LT(a.fitFactor(), 1);
        const double title = a.title()->height();
        // Seven spacings and the title come off the 90 percent first; the rest is shared by four
        // rows and divided by the unscaled badge height.
        EXPECT_NEAR(a.fitFactor(), (0.9 * s.height - 7 * p - title) / 4 / kBadgeH, 1e-9);
        // Title, rows and spacing come to at most 90 % of the screen.
        EXPECT_LE(a.bgHeight(), 0.9 * s.height + 0.5);
        const engine::Rect bg = a.background()->getBounds(stage.get());
        EXPECT_GE(bg.y, 0);
        EXPECT_LE(bg.y + bg.height, s.height);
        const engine::Rect strip = a.strip()->getBounds(stage.get());
        EXPECT_LE(strip.y + strip.height, bg.y + bg.height - 4 * p + 0.5) << "four spacings below the last row";
    }
}

TEST_F(AchievementsTest, TheStripDragsOverTheEdgesAndSettlesInsideThem) {
    Achievements& a = open();
    engine::Container& strip = *a.strip();
    const StripBounds& b = a.scroller()->bounds();
    const double bgW = a.bgWidth();
    const double stripW = strip.width();
    EXPECT_GT(stripW, bgW) << "more columns than fit: the strip drags";
    EXPECT_DOUBLE_EQ(b.settleMax, 0);
    // The left limit is negative: the strip has to move left by its excess width before its right
    // end meets the background's edge. Rounding keeps the resting place on a whole point.
    EXPECT_DOUBLE_EQ(b.settleMin, std::round(bgW - stripW)) << "on a whole point";

    const engine::Point start = centreOf(*a.badge("rank-1"));
    touch(0, engine::TouchPhase::Began, start);
    touch(0, engine::TouchPhase::Moved, {start.x - 50, start.y});
    // While the finger is down the strip follows it one to one, with no carry yet.
    EXPECT_FLOAT_EQ(strip.x(), -50);
    touch(0, engine::TouchPhase::Ended, {start.x - 50, start.y});
    // Two steps of 1/16 second add up to exactly 0.125 in binary, so the second one lands on the
    // end of the settling without rounding error.
    advance(0.0625);
    EXPECT_GT(strip.x(), -250) << "still settling";
    advance(0.0625);
    // The release aims at -50 - 200 = -250, but the left limit wins if the strip is too short to
    // go that far.
    EXPECT_FLOAT_EQ(strip.x(), static_cast<float>(std::max(-250.0, std::round(bgW - stripW)))) << "carried 200 further left";

    // Far to the left, the release settles at the right end exactly.
    for (int i = 0; i < 6; ++i) {
        // The touch starts from the viewport, which stays put, and not from a badge, which would
        // travel with the strip and could leave the visible area.
        const engine::Point p = centreOf(*a.viewport());
        touch(0, engine::TouchPhase::Began, p);
        touch(0, engine::TouchPhase::Moved, {p.x - 120, p.y});
        touch(0, engine::TouchPhase::Ended, {p.x - 120, p.y});
        // This is longer than the 0.125 seconds of settling, so the next touch finds the strip at
        // rest.
        advance(0.2);
    }
    EXPECT_FLOAT_EQ(strip.x(), static_cast<float>(std::round(bgW - stripW)));

    // Rightwards from there: back to the left end, never past 0.
    for (int i = 0; i < 10; ++i) {
        const engine::Point p = centreOf(*a.viewport());
        touch(0, engine::TouchPhase::Began, p);
        touch(0, engine::TouchPhase::Moved, {p.x + 150, p.y});
        // The overshoot has to be read before the finger lifts, because settling then pulls the
        // strip back inside its limits.
        EXPECT_LT(strip.x(), 100) << "a drag overshoots by less than 100";
        touch(0, engine::TouchPhase::Ended, {p.x + 150, p.y});
        advance(0.2);
    }
    EXPECT_FLOAT_EQ(strip.x(), 0);
}

TEST_F(AchievementsTest, ATapLeavesTheStripAndBackClosesThroughTheOwner) {
    Achievements& a = open();
    tap(*a.badge("rank-5"));
    // Half a second is well past the settling time, so a strip set moving by the tap would show it
    // by now.
    advance(0.5);
    EXPECT_FLOAT_EQ(a.strip()->x(), 0);
    EXPECT_TRUE(pressed.empty());
    // A purely vertical move is no drag.
    const engine::Point p = centreOf(*a.badge("rank-5"));
    touch(0, engine::TouchPhase::Began, p);
    touch(0, engine::TouchPhase::Moved, {p.x, p.y + 30});
    touch(0, engine::TouchPhase::Ended, {p.x, p.y + 30});
    advance(0.5);
    EXPECT_FLOAT_EQ(a.strip()->x(), 0);
    ASSERT_EQ(a.buttons().size(), 1u);
    EXPECT_EQ(a.buttons()[0]->text(), "BACK");
    tap(*a.buttons()[0]);
    EXPECT_EQ(pressed, std::vector<std::string>{"back"});
}

TEST_F(AchievementsTest, ATrophyEarnedWhileTheScreenIsOpenShowsOnlyNextTime) {
    Achievements& a = open();
    ASSERT_TRUE(Common::Data->recordAchievement("unlock-blue"));
    // A badge takes its held state when it is built, so the open screen keeps the old picture
    // although the data has changed. The second open builds new badges from the current data.
    EXPECT_FALSE(a.badge("unlock-blue")->held());
    Achievements& again = open();
    EXPECT_TRUE(again.badge("unlock-blue")->held());
}

}  // namespace
}  // namespace quiblo
