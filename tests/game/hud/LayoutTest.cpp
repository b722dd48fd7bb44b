// Where the HUD puts its pieces: the top row, the boost column, the score block and the countdown, right- and left-handed.
#include "game/core/GameJuggler.h"
#include "game/manager/SoundManager.h"
#include "tests/game/hud/HudTestSupport.h"

namespace quiblo::testing {
namespace {

using LayoutTest = HudTest;

// Drawn rectangles on the stage, to a hundredth of a point.
#define EXPECT_RECT(actual, X, Y, W, H, what)             \
    do {                                                  \
        const engine::Rect r_ = (actual);                 \
        EXPECT_NEAR(r_.x, (X), 0.01) << what << " x";     \
        EXPECT_NEAR(r_.y, (Y), 0.01) << what << " y";     \
        EXPECT_NEAR(r_.width, (W), 0.01) << what << " w"; \
        EXPECT_NEAR(r_.height, (H), 0.01) << what << " h"; \
    } while (0)

// Expected horizontal positions for one stage size; the vertical ones are the same for both stages
// and stand in the tests. The top row keeps 2% of the width as margin and gap: at 960 that is
// 19.2, so quit is at 960 - 19.2 - 44 = 896.8 and each further button 63.2 to the left. Plates end
// at the stage edge (960 - 72 = 888), boosts start at 960 - 5.25 - 144 = 810.75, and counts end
// 7.2 inside the edge.
struct StageCase {
    int w, h;
    // The top row's left edges, quit to help, and the logo's.
    float quit, pause, restart, hand, help, logoX;
    // The boost column's left edge, the plates' and the counts' right edge.
    float boostX, plateX, countRight, timerX;
};

// Phone scaling: buttons 44 x 44, logo 150 x 48, boosts 64 x 60, plates 72 x 70, hands 48 x 48,
// TILERECT (5.25, 5.25, 144, 72), timer 30 wide.
const StageCase k960{960, 640, 896.8f, 833.6f, 770.4f, 707.2f, 644.0f, 19.2f, 810.75f, 888, 952.8f, 34.2f};
// The wider stage changes the margin to 22.72 and the step to 66.72, but the column keeps its
// distance from the right edge: 1136 - 149.25 = 986.75.
const StageCase k1136{1136, 640, 1069.28f, 1002.56f, 935.84f, 869.12f, 802.4f, 22.72f, 986.75f, 1064, 1128.8f, 37.72f};

TEST_F(LayoutTest, RightHandedAtTwoStageSizes) {
    for (const StageCase& c : {k960, k1136}) {
        Hud& h = build(c.w, c.h);
        const std::string at = std::to_string(c.w) + " x " + std::to_string(c.h) + ": ";
        // 12.8 is 2% of the stage height of 640, the top margin that the logo shares with the
        // buttons.
        EXPECT_RECT(drawn(*h.logo), c.logoX, 12.8, 150, 48, at + "logo");
        EXPECT_RECT(drawn(*h.btn_quit), c.quit, 12.8, 44, 44, at + "quit");
        EXPECT_RECT(drawn(*h.btn_pause), c.pause, 12.8, 44, 44, at + "pause");
        EXPECT_RECT(drawn(*h.btn_restart), c.restart, 12.8, 44, 44, at + "restart");
        EXPECT_RECT(drawn(*h.btn_hand), c.hand, 12.8, 44, 44, at + "hand");
        EXPECT_RECT(drawn(*h.btn_help), c.help, 12.8, 44, 44, at + "help");

        // Each boost sits 5.25 below the top of its plate: 516.25 + 5.25 = 521.5. Neighbouring
        // plates, and so the boosts, are 74.625 apart.
        EXPECT_RECT(drawn(*h.powerup_layer), c.boostX, 521.5, 64, 60, at + "add tiles");
        EXPECT_RECT(drawn(*h.powerup_collapse), c.boostX, 446.875, 64, 60, at + "collapse");
        EXPECT_RECT(drawn(*h.powerup_time), c.boostX, 372.25, 64, 60, at + "add time");
        EXPECT_RECT(drawn(*h.ui_rect_1), c.plateX, 516.25, 72, 70, at + "plate 1");
        EXPECT_RECT(drawn(*h.ui_rect_2), c.plateX, 441.625, 72, 70, at + "plate 2");
        EXPECT_RECT(drawn(*h.ui_rect_3), c.plateX, 367, 72, 70, at + "plate 3");
        EXPECT_RECT(drawn(*h.ui_rect_4), c.plateX, 292.375, 72, 70, at + "plate 4");
        // Only the right edge is compared, because the width of a count depends on its text while
        // a right-aligned text keeps that edge.
        for (auto* count : {h.txt_layer_cnt.get(), h.txt_collapse_cnt.get(), h.txt_time_cnt.get()}) {
            const engine::Rect r = drawn(*count);
            EXPECT_NEAR(r.x + r.width, c.countRight, 0.01) << at << "count's right edge";
            EXPECT_EQ(count->hAlign(), engine::HAlign::Right);
        }
        // Each count's 72-point box centred on its plate.
        EXPECT_NEAR(drawn(*h.txt_layer_cnt).y, 515.25, 0.01) << at;
        EXPECT_NEAR(drawn(*h.txt_collapse_cnt).y, 440.625, 0.01) << at;
        EXPECT_NEAR(drawn(*h.txt_time_cnt).y, 366, 0.01) << at;

        // The countdown's origin is the bottom centre of its bar.
        EXPECT_NEAR(countdown->x(), c.timerX, 0.01) << at;
        EXPECT_NEAR(countdown->y(), 542.4, 0.01) << at;
        // The score block from the bottom left corner, 18 points in, without gaps.
        EXPECT_NEAR(drawn(*h.txt_score).x, 18, 0.01) << at;
        // The block is stacked upwards: the score starts at 640 - 18 - 36 = 586, the level 36
        // above it at 550, the moves label at 514 and the moves number at 422.
        EXPECT_NEAR(drawn(*h.txt_score).y, 586, 0.01) << at;
        EXPECT_NEAR(drawn(*h.txt_lvl).x, 18, 0.01) << at;
        EXPECT_NEAR(drawn(*h.txt_lvl).y, 550, 0.01) << at;
        EXPECT_NEAR(drawn(*h.txt_moveslbl).y, 514, 0.01) << at;
        EXPECT_NEAR(drawn(*h.txt_moves).y, 422, 0.01) << at;
    }
}

TEST_F(LayoutTest, TheScoreBlockKeepsItsLeftEdgeAsTheTextsGrow) {
    Hud& h = build();
    h.setScoreText("PIP 0");
    // The width is noted first, so that the test can show the longer text really grew and the
    // unchanged left edge means something.
    const float shortWidth = drawn(*h.txt_score).width;
    h.setScoreText("PIP 1234567");
    h.setLevelLabel("LYR 8-10");
    EXPECT_GT(drawn(*h.txt_score).width, shortWidth);
    EXPECT_NEAR(drawn(*h.txt_score).x, 18, 0.01);
    EXPECT_NEAR(drawn(*h.txt_lvl).x, 18, 0.01);
    EXPECT_EQ(h.txt_lvl->text(), "LYR 8-10");
}

TEST_F(LayoutTest, TheTutorialLockMovesPauseAndHandToTheRightEdge) {
    Hud& h = build();
    // Hides quit, restart and help. The two buttons left close the gaps: pause takes quit's place
    // at 896.8 and hand the next one at 833.6.
    h.hideMenuItems(true, false, true, false, true);
    EXPECT_FALSE(h.btn_quit->visible());
    EXPECT_FALSE(h.btn_restart->visible());
    EXPECT_FALSE(h.btn_help->visible());
    EXPECT_RECT(drawn(*h.btn_pause), 896.8, 12.8, 44, 44, "pause");
    EXPECT_RECT(drawn(*h.btn_hand), 833.6, 12.8, 44, 44, "hand");
    // A tap where help was drawn reaches nothing of the HUD.
    touch(0, engine::TouchPhase::Began, {666, 34});
    touch(0, engine::TouchPhase::Ended, {666, 34});
    EXPECT_TRUE(asked.empty());
    // Pause has to take taps at its new place, and its entry must be the only one, which also
    // shows that the earlier touch asked for nothing.
    tap(*h.btn_pause);
    EXPECT_EQ(asked, (std::vector<std::string>{"pause"}));

    // Called without arguments, it brings every button back to its normal place.
    h.hideMenuItems();
    EXPECT_RECT(drawn(*h.btn_quit), 896.8, 12.8, 44, 44, "quit back");
    EXPECT_RECT(drawn(*h.btn_help), 644.0, 12.8, 44, 44, "help back");
}

TEST_F(LayoutTest, LeftHandedMirrorsTheColumnAndKeepsTheTextsReadable) {
    for (const StageCase& c : {k960, k1136}) {
        Hud& h = build(c.w, c.h);
        const std::string at = std::to_string(c.w) + ": ";
        // The layout is switched by a real tap on the hand button, the same way a player does it.
        tap(*h.btn_hand);
        ASSERT_FALSE(h.uiOrientRightHand) << at;
        const float w = static_cast<float>(c.w);
        // The boost column at the left edge, plates outermost.
        EXPECT_RECT(drawn(*h.powerup_layer), w - c.boostX - 64, 521.5, 64, 60, at + "add tiles");
        EXPECT_RECT(drawn(*h.powerup_time), w - c.boostX - 64, 372.25, 64, 60, at + "add time");
        EXPECT_RECT(drawn(*h.ui_rect_1), 0, 516.25, 72, 70, at + "plate 1");
        // Counts read left to right, from the outer edge of their plates.
        for (auto* count : {h.txt_layer_cnt.get(), h.txt_collapse_cnt.get(), h.txt_time_cnt.get()}) {
            // The matrix entry a is the horizontal scale on the stage, so a positive value means
            // that the text is flipped back inside its mirrored container.
            EXPECT_GT(count->getTransformationMatrix(stage.get()).a, 0) << at << "count mirrored";
            // The count keeps its 7.2 distance from the outer edge, so its alignment has to change
            // from right to left.
            EXPECT_NEAR(drawn(*count).x, 7.2, 0.01) << at;
            EXPECT_EQ(count->hAlign(), engine::HAlign::Left);
        }
        // The score block and the countdown at the right edge, reading the right way.
        for (auto* text : {h.txt_score.get(), h.txt_lvl.get(), h.txt_moveslbl.get(), h.txt_moves.get()}) {
            EXPECT_GT(text->getTransformationMatrix(stage.get()).a, 0) << at << "text mirrored";
        }
        const engine::Rect score = drawn(*h.txt_score);
        EXPECT_NEAR(score.x + score.width, w - 18, 0.01) << at;
        EXPECT_NEAR(score.y, 586, 0.01) << at;
        // x() alone is relative to the parent, so the origin is converted to stage coordinates
        // before it is compared with the mirrored position.
        EXPECT_NEAR(countdown->localToGlobal({0, 0}).x, w - c.timerX, 0.01) << at;
        // The top row and the logo stay where they were.
        EXPECT_RECT(drawn(*h.btn_quit), c.quit, 12.8, 44, 44, at + "quit");
        EXPECT_RECT(drawn(*h.logo), c.logoX, 12.8, 150, 48, at + "logo");
        // The hand button shows the layout a tap switches back to.
        EXPECT_TRUE(shows(*h.btn_hand, "btn-menu-righthand-blue", "btn-menu-righthand-blue-on")) << at;

        // And back.
        tap(*h.btn_hand);
        EXPECT_TRUE(h.uiOrientRightHand);
        EXPECT_RECT(drawn(*h.powerup_layer), c.boostX, 521.5, 64, 60, at + "add tiles back");
        EXPECT_NEAR(drawn(*h.txt_layer_cnt).x + drawn(*h.txt_layer_cnt).width, c.countRight, 0.01) << at;
        EXPECT_NEAR(drawn(*h.txt_score).x, 18, 0.01) << at;
        EXPECT_TRUE(shows(*h.btn_hand, "btn-menu-lefthand-blue", "btn-menu-lefthand-blue-on")) << at;
    }
}

TEST_F(LayoutTest, LeftHandedBoostsTakeTapsWhereTheyAreDrawn) {
    data().PaidPowerUps = {{"addtime", 5}, {"collapse", 5}, {"addtiles", 5}};
    Hud& h = build();
    putLayer({"1 . . . 1"});
    tap(*h.btn_hand);
    const engine::Rect boost = drawn(*h.powerup_layer);
    // Makes sure the column really moved before the tap: its right edge should be at 85.25 + 64 =
    // 149.25.
    ASSERT_LT(boost.x + boost.width, 200);
    tap(*h.powerup_layer);
    EXPECT_EQ(data().getPaidPowerUpCount("addtiles"), 4);
    // The pointing hand, in the mirrored column, stays on the board side of its boost.
    h.updatePowerUps(false, "collapse");
    const engine::Rect hand = drawn(h.helperPoint());
    const engine::Rect collapse = drawn(*h.powerup_collapse);
    // The gap of 60 is the one from the right-handed layout, where 810.75 - (702.75 + 48) is also
    // 60.
    EXPECT_NEAR(hand.x, collapse.x + collapse.width + 60, 0.01);
    EXPECT_LT(h.helperPoint().getTransformationMatrix(stage.get()).a, 0) << "mirrored: it points left, at the boost";
}

TEST_F(LayoutTest, AddMovesIsFlippedBackUnderTheMirrorAndFollowsAModeChange) {
    setMode(Constants::GAMEMODE_PUZZLE);
    Hud& h = build();
    tap(*h.btn_hand);
    EXPECT_GT(h.powerup_time->getTransformationMatrix(stage.get()).a, 0) << "the +1 reads the right way";
    // The button is flipped around its own middle, so the rectangle is the same with and without
    // the flip; only the sign of the scale tells the two apart.
    EXPECT_RECT(drawn(*h.powerup_time), 85.25, 372.25, 64, 60, "add moves");
    // Back to timed mode on the start screen: the add-time icon mirrors with its column.
    setMode(Constants::GAMEMODE_TIMED);
    // The refresh has to take the flip back as well as change the texture, or the icon would stay
    // unmirrored in a mirrored column.
    h.updatePowerUps(true);
    EXPECT_LT(h.powerup_time->getTransformationMatrix(stage.get()).a, 0);
    EXPECT_RECT(drawn(*h.powerup_time), 85.25, 372.25, 64, 60, "add time");
}

TEST_F(LayoutTest, ALevelTypeChangeKeepsTheRightHandIconInTheLeftHandLayout) {
    Hud& h = build();
    tap(*h.btn_hand);
    Common::LevelType = Common::LEVELTYPE_ALGAE;
    // Redrawing for a new colour picks every texture again, so the hand button must choose its
    // icon from the current layout and not fall back to the right-handed default.
    h.redrawUIButtons();
    EXPECT_TRUE(shows(*h.btn_hand, "btn-menu-righthand-pink", "btn-menu-righthand-pink-on"));
    EXPECT_TRUE(shows(*h.btn_quit, "btn-menu-quit-sm-pink", "btn-menu-quit-sm-pink-on"));
    EXPECT_TRUE(shows(*h.btn_pause, "btn-menu-pause-pink", "btn-menu-pause-pink-on"));
    EXPECT_TRUE(shows(*h.btn_restart, "btn-menu-restart-sm-pink", "btn-menu-restart-sm-pink-on"));
    EXPECT_TRUE(shows(*h.btn_help, "btn-menu-help-pink", "btn-menu-help-pink-on"));
    // The tap changes only the icon's direction; the pink of the current level type has to stay.
    tap(*h.btn_hand);
    EXPECT_TRUE(shows(*h.btn_hand, "btn-menu-lefthand-pink", "btn-menu-lefthand-pink-on"));
}

TEST_F(LayoutTest, TheLeftHandChoiceIsStoredAndRestoredAtTheNextStart) {
    Hud& first = build();
    EXPECT_TRUE(first.uiOrientRightHand);
    tap(*first.btn_hand);
    EXPECT_TRUE(data().LeftHandEnabled);

    // This replaces the player data object, so the flag checked next can only come from what the
    // tap saved.
    newPlayerData();  // the app starts again: the data comes back from the store
    ASSERT_TRUE(data().LeftHandEnabled);
    // build() destroys the previous HUD, so the reference first must not be used after this line.
    // The new HUD must come up left-handed without a tap.
    Hud& again = build();
    EXPECT_FALSE(again.uiOrientRightHand);
    EXPECT_RECT(drawn(*again.powerup_layer), 85.25, 521.5, 64, 60, "add tiles");
    EXPECT_NEAR(drawn(*again.txt_layer_cnt).x, 7.2, 0.01);
    EXPECT_TRUE(shows(*again.btn_hand, "btn-menu-righthand-blue", "btn-menu-righthand-blue-on"));

    // Switching back must be saved too; otherwise the next start would still be left-handed.
    tap(*again.btn_hand);
    newPlayerData();
    EXPECT_FALSE(data().LeftHandEnabled);
}

// Background and button colour are chosen separately and mostly differ, as with type 1: blue
// tiles, orange buttons. An unlisted type such as 42 gets the look of type 0, while -1 combines
// the background of type 7 with the buttons of type 0.
TEST_F(LayoutTest, RecolouringFollowsTheLevelTypeAndTheMode) {
    struct Case {
        int type;
        std::string background, colour;
    };
    const std::vector<Case> cases = {
        {0, "layer-bg-tile", "blue"},          {1, "layer-bg-tile-blue", "orange"},
        {2, "layer-bg-tile-orange", "aqua"},   {3, "layer-bg-tile-algae", "pink"},
        {4, "layer-bg-tile-pink", "purple"},   {5, "layer-bg-tile-purple", "green"},
        {6, "layer-bg-tile-green", "red"},     {7, "layer-bg-tile-red", "gray"},
        {-1, "layer-bg-tile-red", "blue"},     {100, "layer-bg-tile-christmas", "christmas"},
        {42, "layer-bg-tile", "blue"},
    };
    Hud& h = build();
    // One HUD goes through all types, so each redraw also has to replace what the previous type
    // left behind.
    for (const Case& c : cases) {
        Common::LevelType = c.type;
        h.redrawBG();
        h.redrawUIButtons();
        EXPECT_EQ(h._bgtiled->texture(), tex(c.background)) << c.type;
        EXPECT_TRUE(shows(*h.btn_quit, "btn-menu-quit-sm-" + c.colour, "btn-menu-quit-sm-" + c.colour + "-on"))
            << c.type;
    }
    EXPECT_EQ(h.logo->texture(), tex("layer-logo"));
    EXPECT_EQ(h.helperPoint().texture(), tex("hand-arrow-blue"));
    // setMode() changes the level type along with the mode, so a single redraw has to turn the
    // logo and both hands to the Christmas set.
    setMode(Constants::GAMEMODE_PUZZLE);
    h.redrawUIButtons();
    EXPECT_EQ(h.logo->texture(), tex("layer-logo-christmas"));
    EXPECT_EQ(h.helperPoint().texture(), tex("hand-arrow-christmas"));
    EXPECT_EQ(h.helperPoint2().texture(), tex("hand-arrow-christmas"));
    // The other logo texture must still fill the same 150 x 48 slot at the same place.
    EXPECT_RECT(drawn(*h.logo), 19.2, 12.8, 150, 48, "christmas logo");
}

TEST_F(LayoutTest, TheBackgroundFillsTheStage) {
    Hud& h = build(1136, 640);
    EXPECT_RECT(drawn(*h._bgtiled), 0, 0, 1136, 640, "background");
    EXPECT_FALSE(h._bgtiled->touchable());
}

TEST_F(LayoutTest, StageTouchesGoToTheGestureHandlerWhileTheHudLives) {
    Hud& h = build();
    int seen = 0;
    // build() has already called initBG() without a handler; this second call supplies one. The
    // handler holds a reference to seen, which lives until the end of the test.
    h.initBG([&seen](engine::TouchEvent&) { ++seen; });
    // A touch on the board's empty background and one on a button both reach the stage.
    touch(0, engine::TouchPhase::Began, {480, 200});
    touch(0, engine::TouchPhase::Ended, {480, 200});
    tap(*h.btn_pause);
    // Two touches with a begin and an end each give at least 4 events; more are allowed.
    EXPECT_GE(seen, 4);
    // Destroying the HUD must detach the handler from the stage, which lives on; the same touches
    // then leave the count as it was.
    hud.reset();
    const int before = seen;
    touch(0, engine::TouchPhase::Began, {480, 200});
    touch(0, engine::TouchPhase::Ended, {480, 200});
    EXPECT_EQ(seen, before);
}

TEST_F(LayoutTest, TheHudOutlivesItsStageAndContainersSafely) {
    Hud& h = build();
    h.initBG([](engine::TouchEvent&) {});
    // Starts the hand's endless wag, so that the juggler still has something to move when the
    // containers and later the HUD are gone.
    h.updatePowerUps(false, "addtiles");
    // The stage and containers go first, the reverse of the order in TearDown(). The test has no
    // expectations: it passes if the destructors and the two juggler steps get through this order.
    stage.reset();
    layers.reset();
    GameJuggler::get().advanceTime(0.3);
    hud.reset();
    GameJuggler::get().advanceTime(0.3);
}

// --- the top row

TEST_F(LayoutTest, TheTopRowAsksTheControllerAndPausesMusicAndCountdown) {
    struct Case {
        const char* name;
        // A pointer to a Hud member lets the table name a button although every case builds a HUD
        // of its own.
        std::unique_ptr<GameButton> Hud::*button;
        std::string asked;
        bool pausesCountdown;
    };
    const std::vector<Case> cases = {
        {"quit", &Hud::btn_quit, "alert quit-confirm", true},
        {"restart", &Hud::btn_restart, "alert restart-confirm", true},
        {"help", &Hud::btn_help, "alert help-confirm", true},
        {"pause", &Hud::btn_pause, "pause", false},
    };
    for (const Case& c : cases) {
        Hud& h = build();
        // build() leaves the record of requests alone, so it is emptied here; otherwise each case
        // would also see the ones before it.
        asked.clear();
        // The sound state is shared and survives a new HUD, so a pause from the previous case has
        // to be lifted first.
        SoundManager::resumeAll();
        // The countdown must be running before the tap, or a stopped one afterwards would prove
        // nothing.
        countdown->reset(true);
        tap(*(h.*c.button));
        EXPECT_EQ(asked, (std::vector<std::string>{c.asked})) << c.name;
        EXPECT_EQ(countdown->running(), !c.pausesCountdown) << c.name;
        EXPECT_EQ(SoundManager::isPaused(), c.pausesCountdown) << c.name;
    }
}

TEST_F(LayoutTest, APressCountsOnlyWhenTheTouchEndsOnTheButton) {
    Hud& h = build();
    const engine::Point on = centreOf(*h.btn_quit);
    touch(0, engine::TouchPhase::Began, on);
    EXPECT_TRUE(asked.empty()) << "nothing on touch begin";
    // The finger moves 200 points left and down, well outside the 44-point button, before it is
    // lifted, so the press has to be dropped.
    touch(0, engine::TouchPhase::Moved, {on.x - 200, on.y + 200});
    touch(0, engine::TouchPhase::Ended, {on.x - 200, on.y + 200});
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace quiblo::testing
