// The boost column in play: counts and their colours, textures, spending from stock and from the tutorial's allowance.
#include "engine/clock/VirtualClock.h"
#include "game/core/GameJuggler.h"
#include "tests/game/hud/HudTestSupport.h"

namespace quiblo::testing {
namespace {

// Taps the three boost buttons of a real HUD and checks what follows: the count texts and
// textures, the player's stock or the tutorial's allowance, the countdown, the board, and what the
// HUD reports or asks of its owner. Stock is set before build(), whose refresh draws it; a
// tutorial allowance or a next layer comes after build(), because those helpers refresh the HUD
// that already exists. Time is moved by hand through the virtual clock and the juggler. The later
// tests cover the pointing hands and the static warning check, which needs no HUD.
class BoostTest : public HudTest {
protected:
    // Replaces the whole stock in memory only: nothing is saved and no HUD is refreshed. The
    // entries' order matters to the test that compares the saved JSON array, which lists addtime,
    // collapse, addtiles.
    void setStock(int addtiles, int addtime, int collapse) {
        data().PaidPowerUps = {{"addtime", addtime}, {"collapse", collapse}, {"addtiles", addtiles}};
    }
    // A tutorial layer's allowance, as the controller gives it when the layer comes up.
    void tutorialLayer(int addtiles, int addtime, int collapse) {
        // Both tutorial flags are set so that the helper serves timed and puzzle mode alike. They
        // stay set until new player data is made; build() does not clear them.
        data().ShowTutorial = true;
        data().ShowTutorialPuzzle = true;
        data().SetPowerUpOverrides(addtiles, addtime, collapse);
        // The refresh comes after the overrides so that the counts drawn are the allowance's; it
        // needs a HUD, so build() must have run.
        hud->updatePowerUps(true);
    }
    // The next layer as the controller loads it: add-time is allowed again.
    void nextLayer() { hud->updatePowerUps(true); }

    // The countdown started and run for `ms` on the virtual clock.
    void runCountdown(int ms) {
        countdown->reset(true);
        // The clock moves before the juggler, so that the juggler's step finds the whole time
        // already elapsed: with 16000 ms of a 20 s layer the value becomes 0.8.
        clock->advanceMillis(ms);
        GameJuggler::get().advanceTime(ms / 1000.0);
    }
    // One frame: the countdown recomputes its value.
    void frame() { GameJuggler::get().advanceTime(1.0 / 60); }
};

TEST_F(BoostTest, CountsShowTheStockGreyAboveOneRedAtOneOrLess) {
    // One value for each state: 2 is grey and usable, 1 is red and still usable, 0 is red and
    // disabled.
    setStock(2, 1, 0);
    Hud& h = build();
    EXPECT_EQ(h.txt_layer_cnt->text(), "2");
    EXPECT_EQ(h.txt_layer_cnt->color(), engine::Color::rgb(0x666666));
    EXPECT_EQ(h.txt_time_cnt->text(), "1");
    EXPECT_EQ(h.txt_time_cnt->color(), engine::Color::rgb(0xDC0000));
    EXPECT_EQ(h.txt_collapse_cnt->text(), "0");
    EXPECT_EQ(h.txt_collapse_cnt->color(), engine::Color::rgb(0xDC0000));
    EXPECT_TRUE(shows(*h.powerup_layer, "btn-addlayer", "btn-addlayer-on"));
    EXPECT_TRUE(shows(*h.powerup_time, "btn-addtime", "btn-addtime-on"));
    EXPECT_TRUE(shows(*h.powerup_collapse, "btn-collapse-disabled", "btn-collapse-disabled"));
    EXPECT_EQ(h.powerupsEnabled, (std::map<std::string, bool>{{"addtiles", true}, {"addtime", true},
                                                               {"collapse", false}}));
}

TEST_F(BoostTest, TheLastAddTilesTurnsDisabledAndRedAndFurtherTapsDoNothing) {
    setStock(1, 5, 5);
    Hud& h = build();
    // Two tiles with a gap between them, so any growth of the top layer must come from the boost.
    putLayer({"1 . 1"});
    EXPECT_EQ(topTiles(), 2);
    tap(*h.powerup_layer);
    EXPECT_EQ(data().getPaidPowerUpCount("addtiles"), 0);
    // Only growth is checked, not how many tiles the boost adds.
    EXPECT_GT(topTiles(), 2);
    EXPECT_TRUE(shows(*h.powerup_layer, "btn-addlayer-disabled", "btn-addlayer-disabled"));
    EXPECT_EQ(h.txt_layer_cnt->text(), "0");
    EXPECT_EQ(h.txt_layer_cnt->color(), engine::Color::rgb(0xDC0000));
    EXPECT_EQ(powerUpReports(), (std::vector<std::string>{"addtiles"}));
    // The spent stock was saved.
    const auto saved = nlohmann::json::parse(store->load(GameData::RECORD)->value("powerupdata", std::string("[]")));
    EXPECT_EQ(saved, nlohmann::json::parse(R"([{"type":"addtime","count":5},{"type":"collapse","count":5},
                                              {"type":"addtiles","count":0}])"));

    // The tile count after the first use is the baseline: a tap at stock 0 must not add tiles,
    // push the stock to -1 or send a second report.
    const int tiles = topTiles();
    tap(*h.powerup_layer);
    EXPECT_EQ(topTiles(), tiles);
    EXPECT_EQ(data().getPaidPowerUpCount("addtiles"), 0);
    EXPECT_EQ(powerUpReports().size(), 1u);
}

TEST_F(BoostTest, CollapseFromStockPullsTheTilesInAndCountsDown) {
    setStock(5, 5, 3);
    Hud& h = build();
    // The centre cell of this 5 x 5 layer is (0, 0), so the two tiles start at (-2, -2) and (2,
    // 2), the cells checked for emptiness below.
    putLayer({"1 . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . 1"});
    tap(*h.powerup_collapse);
    EXPECT_EQ(data().getPaidPowerUpCount("collapse"), 2);
    EXPECT_EQ(h.txt_collapse_cnt->text(), "2");
    EXPECT_EQ(h.txt_collapse_cnt->color(), engine::Color::rgb(0x666666));
    // Both corner tiles moved next to the centre.
    EXPECT_EQ(board->getTileAt(-2, -2, 0), nullptr);
    EXPECT_EQ(board->getTileAt(2, 2, 0), nullptr);
    // Only add tiles is reported when it comes from the stock.
    EXPECT_TRUE(powerUpReports().empty());
}

TEST_F(BoostTest, TheTutorialShowsAndSpendsTheLevelsAllowanceNotTheStock) {
    // A stock of 10 differs from every allowance count, so a count drawn or spent from the wrong
    // source shows up at once.
    setStock(10, 10, 10);
    Hud& h = build();
    putLayer({"1 . . . 1"});
    tutorialLayer(2, 1, 1);
    EXPECT_EQ(h.txt_layer_cnt->text(), "2");
    EXPECT_EQ(h.txt_time_cnt->text(), "1");
    EXPECT_EQ(h.txt_collapse_cnt->text(), "1");

    // Add tiles starts at 2 and keeps one use; the other two start at 1 and run out. The order of
    // the taps also fixes the order of the reports expected below.
    tap(*h.powerup_layer);
    tap(*h.powerup_collapse);
    tap(*h.powerup_time);
    EXPECT_EQ(data().getOverridePowerUpCount("addtiles"), 1);
    EXPECT_EQ(data().getOverridePowerUpCount("collapse"), 0);
    EXPECT_EQ(data().getOverridePowerUpCount("addtime"), 0);
    EXPECT_EQ(h.txt_layer_cnt->text(), "1");
    EXPECT_EQ(h.txt_collapse_cnt->text(), "0");
    EXPECT_TRUE(shows(*h.powerup_collapse, "btn-collapse-disabled", "btn-collapse-disabled"));
    for (const char* boost : {"addtiles", "addtime", "collapse"}) {
        EXPECT_EQ(data().getPaidPowerUpCount(boost), 10) << boost;
    }
    // The allowance's collapse and add time are reported; its add tiles is not.
    EXPECT_EQ(powerUpReports(), (std::vector<std::string>{"collapse", "addtime"}));

    // An empty allowance ignores taps even with stock left.
    tap(*h.powerup_collapse);
    EXPECT_EQ(data().getOverridePowerUpCount("collapse"), 0);
    EXPECT_EQ(data().getPaidPowerUpCount("collapse"), 10);
}

TEST_F(BoostTest, ANegativeAllowanceIsNoAllowance) {
    setStock(10, 10, 10);
    Hud& h = build();
    tutorialLayer(0, -1, 0);
    // Without a start value an unwanted gift of time could not be seen; half a layer off 0.8 would
    // leave 0.3.
    countdown->setValue(0.8);
    tap(*h.powerup_time);
    EXPECT_DOUBLE_EQ(countdown->getValue(), 0.8);
    // The count stays at -1: a refused tap must not lower it further to -2.
    EXPECT_EQ(data().getOverridePowerUpCount("addtime"), -1);
    EXPECT_TRUE(shows(*h.powerup_time, "btn-addtime-disabled", "btn-addtime-disabled"));
}

TEST_F(BoostTest, AddTimeWorksOncePerLayerAndAgainOnTheNext) {
    setStock(5, 5, 5);
    Hud& h = build();
    // 16 s of the 20 s layer have passed, which leaves room for the full ten seconds to be given
    // back.
    runCountdown(16000);
    EXPECT_DOUBLE_EQ(countdown->getValue(), 0.8);
    tap(*h.powerup_time);
    // The clock stands still here; the frame only lets the countdown work out its value again
    // after the boost moved it.
    frame();
    // Half the layer's length back: 16 s spent of 20 become 6.
    EXPECT_NEAR(countdown->getValue(), 0.3, 0.002);
    EXPECT_EQ(data().getPaidPowerUpCount("addtime"), 4);
    EXPECT_TRUE(h.alreadyUsedTimerBoost);
    EXPECT_TRUE(shows(*h.powerup_time, "btn-addtime-disabled", "btn-addtime-disabled"));
    EXPECT_EQ(h.txt_time_cnt->text(), "4");

    // Four more seconds bring the 6 s spent to 10 of 20, or 0.5. If the second tap counted, the
    // value would fall to 0.0 and the stock to 3.
    clock->advanceMillis(4000);
    frame();
    tap(*h.powerup_time);
    frame();
    EXPECT_NEAR(countdown->getValue(), 0.5, 0.002);
    EXPECT_EQ(data().getPaidPowerUpCount("addtime"), 4);

    nextLayer();
    EXPECT_FALSE(h.alreadyUsedTimerBoost);
    EXPECT_TRUE(shows(*h.powerup_time, "btn-addtime", "btn-addtime-on"));
    // The new layer lifts the limit of one use, so this tap spends from 4 to 3.
    tap(*h.powerup_time);
    EXPECT_EQ(data().getPaidPowerUpCount("addtime"), 3);
}

TEST_F(BoostTest, AddTimeNeverTakesTheCountdownBackBeyondItsStart) {
    setStock(5, 5, 5);
    Hud& h = build();
    // Only 4 s are spent, so giving back 10 s would lead to -6 s; the result has to stop at 0.
    runCountdown(4000);
    tap(*h.powerup_time);
    frame();
    EXPECT_DOUBLE_EQ(countdown->getValue(), 0.0);
}

TEST_F(BoostTest, TheTimedTutorialsAddTimeTakesHalfOffTheSpentFraction) {
    struct Case {
        double before, after;
    };
    // 0.8 loses the full half and gives 0.3, 0.5 lands exactly on 0, and 0.2 would give -0.3 and
    // is held at 0.
    for (const Case c : {Case{0.8, 0.3}, Case{0.5, 0.0}, Case{0.2, 0.0}}) {
        // Each case gets a new HUD and countdown, and tutorialLayer() fills the allowance again,
        // since the previous case spent its single add time.
        Hud& h = build();
        tutorialLayer(0, 1, 0);
        // The value is set directly on a countdown that was never started, so it is read right
        // after the tap with no frame in between.
        countdown->setValue(c.before);
        tap(*h.powerup_time);
        EXPECT_NEAR(countdown->getValue(), c.after, 1e-9) << c.before;
        EXPECT_FALSE(countdown->running()) << "the tutorial's countdown stays stopped";
        // In timed mode the owner is not asked for moves.
        EXPECT_TRUE(asked.empty());
    }
}

TEST_F(BoostTest, AddMovesInPuzzleModeAddsExactlyOneMove) {
    setMode(Constants::GAMEMODE_PUZZLE);
    // Two add-time uses in stock, so that after the first tap one is left and the ignored second
    // tap is due to the limit per layer, not to an empty stock.
    setStock(5, 2, 5);
    Hud& h = build();
    EXPECT_TRUE(shows(*h.powerup_time, "btn-addmoves", "btn-addmoves-on"));
    // Taking half off 0.4 would give 0, so an unchanged 0.4 proves that the time path was not
    // taken.
    countdown->setValue(0.4);
    tap(*h.powerup_time);
    // The owner receives the number of moves to add, here 1. The boost is still counted under
    // "addtime" in this mode.
    EXPECT_EQ(asked, (std::vector<std::string>{"moves 1"}));
    EXPECT_EQ(data().getPaidPowerUpCount("addtime"), 1);
    EXPECT_TRUE(shows(*h.powerup_time, "btn-addmoves-disabled", "btn-addmoves-disabled"));
    EXPECT_DOUBLE_EQ(countdown->getValue(), 0.4) << "the countdown is not touched in puzzle mode";
    tap(*h.powerup_time);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(BoostTest, AddMovesInThePuzzleTutorialGivesTheBoardItsTouchesBack) {
    setMode(Constants::GAMEMODE_PUZZLE);
    Hud& h = build();
    putLayer({"1 1"});
    // Touches are on before the tutorial comes up and are then taken away, so the tap itself must
    // be what turns them on again.
    board->enableTouch();
    tutorialLayer(0, 1, 0);
    // The controller stops the board when the tutorial's moves reach exactly 0.
    board->disableTouch();
    tap(*h.powerup_time);
    EXPECT_EQ(asked, (std::vector<std::string>{"moves 1"}));
    EXPECT_TRUE(board->touchEnabled());
    EXPECT_EQ(data().getOverridePowerUpCount("addtime"), 0);
}

TEST_F(BoostTest, AddMovesOutsideTheTutorialLeavesTheBoardsTouchesAlone) {
    setMode(Constants::GAMEMODE_PUZZLE);
    Hud& h = build();
    putLayer({"1 1"});
    // Same stopped board as in the tutorial case, but with the tutorial flags off, so the boost
    // must not turn its touches on.
    board->disableTouch();
    tap(*h.powerup_time);
    EXPECT_FALSE(board->touchEnabled());
}

TEST_F(BoostTest, TheModesTextureFollowsAModeChange) {
    Hud& h = build();
    setMode(Constants::GAMEMODE_PUZZLE);
    // setMode() changes only the player data and the level type; the button takes its new texture
    // when the HUD is refreshed.
    h.updatePowerUps(true);
    EXPECT_TRUE(shows(*h.powerup_time, "btn-addmoves", "btn-addmoves-on"));
    setMode(Constants::GAMEMODE_TIMED);
    h.updatePowerUps(true);
    EXPECT_TRUE(shows(*h.powerup_time, "btn-addtime", "btn-addtime-on"));
}

// --- the pointing hand

TEST_F(BoostTest, TheReminderPointsAtItsBoostAndWagsTowardsIt) {
    Hud& h = build();
    struct Case {
        const char* boost;
        float x, y;  // the hand's top-left at rest
    };
    // Hand 48 x 48; boosts at x 810.75, 64 x 60; add tiles at y 521.5, collapse 446.875, add time 372.25.
    for (const Case c : {Case{"addtiles", 702.75f, 545.5f}, Case{"collapse", 702.75f, 470.875f},
                         Case{"addtime", 702.75f, 396.25f}}) {
        // The same HUD serves all cases, so each new reminder has to drop the previous wag and
        // start from its own rest position.
        h.updatePowerUps(false, c.boost);
        GameImage& hand = h.helperPoint();
        EXPECT_TRUE(hand.visible()) << c.boost;
        EXPECT_FLOAT_EQ(hand.x(), c.x) << c.boost;
        EXPECT_FLOAT_EQ(hand.y(), c.y) << c.boost;
        // One leg of the wag takes half a second, so the two steps cover the way out and back. The
        // quarter second after them is the middle of the next leg, where easing in and out has
        // covered exactly half of the 48 points.
        GameJuggler::get().advanceTime(0.5);
        EXPECT_NEAR(hand.x(), c.x + 48, 0.01) << c.boost << " one hand width towards the boost";
        GameJuggler::get().advanceTime(0.5);
        EXPECT_NEAR(hand.x(), c.x, 0.01) << c.boost << " and back";
        GameJuggler::get().advanceTime(0.25);
        EXPECT_NEAR(hand.x(), c.x + 24, 0.01) << c.boost << " for ever, easing in and out";
    }
}

TEST_F(BoostTest, TheHandGoesWithoutAReminderOrWithANameThatFitsNoBoost) {
    Hud& h = build();
    // An empty name is no reminder. The other two resemble boosts, but the only names in use are
    // addtiles, addtime and collapse.
    for (const char* name : {"", "timer", "addlayer"}) {
        // A valid reminder comes first, so that there is a visible, moving hand for the second
        // call to remove.
        h.updatePowerUps(false, "collapse");
        h.updatePowerUps(false, name);
        EXPECT_FALSE(h.helperPoint().visible()) << name;
        EXPECT_FALSE(GameJuggler::get().containsTweens(h.helperPoint())) << name;
    }
}

TEST_F(BoostTest, UsingABoostHidesThePointingHands) {
    setStock(5, 5, 5);
    Hud& h = build();
    putLayer({"1 . . . 1"});
    for (GameButton* boost : {h.powerup_layer.get(), h.powerup_collapse.get(), h.powerup_time.get()}) {
        // The hand points at add tiles in every round, so tapping any of the boosts, not just the
        // one pointed at, has to clear it. Passing true also makes add time usable again.
        h.updatePowerUps(true, "addtiles");
        tap(*boost);
        EXPECT_FALSE(h.helperPoint().visible());
        EXPECT_FALSE(GameJuggler::get().containsTweens(h.helperPoint()));
    }
    // Add time also takes the timer's hand away, with whatever moves it.
    h.helperPoint2().setVisible(true);
    auto wag = GameJuggler::get().tween(h.helperPoint2(), 0.5, {.repeatCount = 0, .reverse = true}).moveTo(10, 10);
    h.updatePowerUps(true);
    tap(*h.powerup_time);
    EXPECT_FALSE(h.helperPoint2().visible());
    // No time passes after the tween starts, so it cannot have run out by itself; the tap must
    // have stopped it.
    EXPECT_FALSE(wag.isActive());
}

// --- the boost warning

TEST_F(BoostTest, BoostWarningUnderTheTwoExperiments) {
    struct Case {
        const char* name;
        bool always, reminder;  // experiments 12 and 5
        bool neverOpenedShop;   // ShowAddBoostsReminder
        int addtiles, addtime, collapse;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"all stocked, both experiments", true, true, true, 3, 3, 3, false},
        {"all stocked, reminder only", false, true, true, 3, 3, 3, false},
        {"one empty, always", true, true, false, 3, 0, 3, true},
        {"one negative, always", true, false, false, 3, 3, -2, true},
        {"one empty, reminder, never opened", false, true, true, 0, 3, 3, true},
        {"one empty, reminder, opened before", false, true, false, 0, 3, 3, false},
        {"one empty, neither experiment", false, false, true, 0, 0, 0, false},
    };
    // The full table is kept because each case erases entries from the shared state; without
    // putting it back, later cases would inherit the gaps.
    const auto table = AnalyticsManager::state().experiments;
    for (const Case& c : cases) {
        AnalyticsManager::state().experiments = table;
        if (!c.always) AnalyticsManager::state().experiments.erase(12);
        if (!c.reminder) AnalyticsManager::state().experiments.erase(5);
        // These assertions check the set-up itself, so that a wrong experiment state stops the
        // test instead of giving a misleading verdict.
        ASSERT_EQ(AnalyticsManager::isUserInExperiment(12), c.always) << c.name;
        ASSERT_EQ(AnalyticsManager::isUserInExperiment(5), c.reminder) << c.name;
        data().ShowAddBoostsReminder = c.neverOpenedShop;
        setStock(c.addtiles, c.addtime, c.collapse);
        EXPECT_EQ(Hud::checkShowAddBoostsWarning(), c.warned) << c.name;
    }
}

TEST_F(BoostTest, APlayerInNoExperimentIsNeverWarned) {
    // SetUp() has already run init() for group 37, so the stored group and the random source are
    // replaced first, then the player data is read again and init() runs once more.
    store->save(GameData::USER_RECORD, {{"userGroup", 0}});
    engine::services().setRandom(std::make_unique<engine::ScriptedRandom>(std::vector<double>{0.001}));
    newPlayerData();
    AnalyticsManager::init();
    // Set after newPlayerData(), which would otherwise discard it. Everything is empty, so only
    // the missing experiments keep the warning away.
    setStock(0, 0, 0);
    EXPECT_FALSE(Hud::checkShowAddBoostsWarning());
}

}  // namespace
}  // namespace quiblo::testing
