// The title screen: taglines and rank line, the four width rules with and without RESUME, the rows, the footer, the fit to a short screen, the mode switch.
#include "engine/display/TextField.h"
#include "game/Start.h"
#include "game/core/GameButton.h"
#include "game/core/GameImage.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace quiblo {
namespace {

using testing::kGap;
using testing::ScreenTest;

// The generated 1x textures: image buttons 116 x 84, "md" and "lg" templates 88
// high, the logo 400 x 128; MENULGBTNSCALE is 0.8 with the phone layout.
constexpr double kImageWidth = 116;
// Turns texture units into points on the screen: a 116 wide image button is drawn 92.8 points wide
// and an 88 high template 70.4 high.
constexpr double kLg = 0.8;

// Tests put the player data in place first and then call open(), which builds the panel from that
// data. A later change to the data reaches the screen through updateButtons().
class StartTest : public ScreenTest {
protected:
    // A new player starts in PUZZLE mode; these tests start in TIMED mode, group 1.
    void SetUp() override {
        // The base set-up replaces Common::Data and sets the level type, so the mode can only be
        // chosen after it.
        ScreenTest::SetUp();
        timedMode();
    }
    // Changing the mode also sets a level type, so the default goes back in after the change; in
    // the other order the blue buttons the tests expect could be lost.
    void timedMode() {
        Common::Data->changeGameMode(Constants::GAMEMODE_TIMED);
        Common::LevelType = Common::LEVELTYPE_DEFAULT;
    }
    // Shows a new panel in place of the last one, which is destroyed. A reference from an earlier
    // open() must not be used after the next call.
    Start& open() { return show(Menu::make<Start>(recordsActions())); }
    // Leaves the level type the mode change chose, which is what gives the "christmas" colour, and
    // touches only the data, not a panel already shown.
    void puzzleMode() { Common::Data->changeGameMode(Constants::GAMEMODE_PUZZLE); }
    // A timed game saved past the first group: RESUME shows.
    void savedGame() { Common::Data->setGroupIndex(3); }
    // Measured in the parent's space like x(), so it compares with a sibling's x() but not with
    // bounds taken against the stage.
    static double right(const engine::DisplayObject& o) { return o.x() + o.width(); }
    static double bottom(const engine::DisplayObject& o) { return o.y() + o.height(); }
};

TEST_F(StartTest, ANewPlayerSeesTheTaglineLogoAndModeNamesOfTheMode) {
    struct Case {
        bool puzzle;
        const char* tagline;
        const char* logo;
        const char* label;
        const char* switchTo;
        const char* colour;
    };
    const Case cases[] = {
        {false, "EVERYTHING STARTS AT ONE.", "layer-logo", "TIMED MODE", "PUZZLE MODE", "blue"},
        {true, "HO. HO. HO-APPY HOLIDAYS!", "layer-logo-christmas", "PUZZLE MODE", "TIMED MODE", "christmas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tagline);
        // Fresh data in each round keeps the mode, rank and saved group of the previous one out of
        // the next.
        Common::Data = std::make_unique<GameData>();
        timedMode();
        if (c.puzzle) puzzleMode();
        Start& s = open();
        EXPECT_EQ(s.headerLine()->text(), c.tagline);
        EXPECT_EQ(s.logo()->texture(), Assets::getTexture(c.logo));
        // Two names missing from the atlas would both give null and compare equal, so the check
        // above proves something only together with this one.
        EXPECT_NE(s.logo()->texture(), nullptr);
        EXPECT_EQ(s.modeLabel()->text(), c.label);
        EXPECT_EQ(s.modeButton()->text(), c.switchTo);
        EXPECT_EQ(s.newGameButton()->mColor(), c.colour);
        // The colour is part of the texture name, for example "btn-menu-share-lg-blue", with "-on"
        // added for the pressed state.
        EXPECT_EQ(s.shareButton()->upTexture(), Assets::getTexture(std::string("btn-menu-share-lg-") + c.colour));
        EXPECT_EQ(s.rateButton()->downTexture(), Assets::getTexture(std::string("btn-menu-rate-lg-") + c.colour + "-on"));
        EXPECT_FALSE(s.resumeButton()->visible()) << "no saved game";
    }
}

// The rank line takes the tagline's place at opening. With the same PlayerRank and no GroupRank
// set, the mode switch test expects "RANK: ROOKIE [2500]".
TEST_F(StartTest, ARankedPlayerSeesTheRankLineInUpperCase) {
    Common::Data->PlayerRank = 2500;
    Common::Data->GroupRank = 3;
    Start& s = open();
    EXPECT_EQ(s.headerLine()->text(), "RANK: ORANGE ROOKIE [2500]");
}

TEST_F(StartTest, WithoutASavedGameNewGameSpansRowThreeAndResumeIsHidden) {
    Start& s = open();
    EXPECT_FALSE(s.resumeButton()->visible());
    // All four image buttons and four and a half gaps, in texture units.
    EXPECT_NEAR(s.newGameButton()->requestedWidth(), 4 * kImageWidth + 4.5 * kGap, 1e-3);
    // The mode switch spans three of them and their two gaps on screen.
    EXPECT_NEAR(s.modeButton()->requestedWidth(), 3 * kImageWidth + 2 * kGap / kLg, 1e-3);
    // Requested widths are in texture units, so what is drawn also depends on this scale. NEW GAME
    // asks for 464 + 80 = 544 and is drawn 435.2 points wide. The mode switch divides its gaps by
    // 0.8 so that they come out as full gaps on the screen: 392.4 becomes 314.
    EXPECT_FLOAT_EQ(s.newGameButton()->scaleX(), 0.8f);
    EXPECT_FLOAT_EQ(s.upgradesButton()->scaleX(), 0.8f);

    // Row 3 straddles the centre line, two buttons on each side, one gap apart.
    const double w = kImageWidth * kLg;
    // The panel stands at the centre of the game area, so x = 0 is the centre line. With w = 92.8
    // and a gap of 17.8 the left edges are -212.3, -101.7, 8.9 and 119.5.
    EXPECT_NEAR(s.trophiesButton()->x(), -kGap / 2 - w, 1e-3);
    EXPECT_NEAR(s.upgradesButton()->x(), -kGap / 2 - w - kGap - w, 1e-3);
    EXPECT_NEAR(s.creditsButton()->x(), kGap / 2, 1e-3);
    EXPECT_NEAR(s.rateButton()->x(), kGap / 2 + w + kGap, 1e-3);
    // Rows 1 and 2 start on row 3's left edge; share sits over rate.
    EXPECT_FLOAT_EQ(s.newGameButton()->x(), s.upgradesButton()->x());
    // From -212.3 the 314 points of the mode switch end at 101.7, the right edge of the credits
    // button, which leaves one gap before share at 119.5.
    EXPECT_FLOAT_EQ(s.modeButton()->x(), s.upgradesButton()->x());
    EXPECT_FLOAT_EQ(s.shareButton()->x(), s.rateButton()->x());
    // One gap between the rows, top to bottom.
    EXPECT_NEAR(s.modeButton()->y(), s.newGameButton()->y() + 88 * kLg + kGap, 1e-3);
    EXPECT_FLOAT_EQ(s.shareButton()->y(), s.modeButton()->y());
    EXPECT_NEAR(s.upgradesButton()->y(), s.modeButton()->y() + 88 * kLg + kGap, 1e-3);
}

TEST_F(StartTest, WithASavedGameNewGameAndResumeShareRowOne) {
    // The saved group has to be in the data before open(), because the panel chooses its width
    // rule while it is built.
    savedGame();
    Start& s = open();
    ASSERT_TRUE(s.resumeButton()->visible());
    EXPECT_EQ(s.resumeButton()->text(), "RESUME");
    // 266.8 + 44.4 gives 311.2 texture units for NEW GAME, and 197.2 + 17.8 gives 215 for RESUME.
    EXPECT_NEAR(s.newGameButton()->requestedWidth(), 2 * kImageWidth + 0.3 * kImageWidth + 2.5 * kGap, 1e-3);
    EXPECT_NEAR(s.resumeButton()->requestedWidth(), 0.7 * kImageWidth + kImageWidth + kGap, 1e-3);
    EXPECT_FLOAT_EQ(s.resumeButton()->y(), s.newGameButton()->y());
    EXPECT_NEAR(s.resumeButton()->x(), right(*s.newGameButton()) + kGap, 1e-3);
}

TEST_F(StartTest, EveryControlSendsItsActionOnceOnRelease) {
    // RESUME has to be visible to receive a touch, so this test needs a saved game.
    savedGame();
    Start& s = open();
    struct Case {
        engine::DisplayObject* control;
        const char* action;
    };
    const Case cases[] = {{s.newGameButton(), "newgame"},   {s.resumeButton(), "continue"},
                          {s.modeButton(), "gamemode"},     {s.upgradesButton(), "addboosts"},
                          {s.trophiesButton(), "trophies"}, {s.creditsButton(), "credits"},
                          {s.rateButton(), "rate"},         {s.shareButton(), "share"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Emptied for each control, so the comparison with a one-element list below also catches
        // an action sent twice.
        pressed.clear();
        const engine::Point p = centreOf(*c.control);
        touch(0, engine::TouchPhase::Began, p);
        // A finger rarely stays still; a move of two points must neither send the action early nor
        // cancel it.
        touch(0, engine::TouchPhase::Moved, {p.x + 2, p.y});
        EXPECT_TRUE(pressed.empty()) << "nothing before the touch ends";
        touch(0, engine::TouchPhase::Ended, {p.x + 2, p.y});
        EXPECT_EQ(pressed, std::vector<std::string>{c.action});
    }
    // The logo, the lines and the footer send nothing.
    pressed.clear();
    tap(*s.logo());
    tap(*s.headerLine());
    tap(*s.footer());
    EXPECT_TRUE(pressed.empty());
}

TEST_F(StartTest, TheFooterShowsTheSixDigitBalanceAndTheCountsOnTheBottomEdge) {
    // The balance is padded with zeros to six digits, and a longer number is shown whole instead
    // of being cut.
    const struct {
        int bank;
        const char* text;
    } balances[] = {{0, "PIP 000000"}, {1250, "PIP 001250"}, {999999, "PIP 999999"}, {1234567, "PIP 1234567"}};
    for (const auto& b : balances) EXPECT_EQ(Start::balanceText(b.bank), b.text);

    Common::Data->Bank = 0;
    // Stored in a different order from the one shown, so the counts must be found by name and not
    // by position.
    Common::Data->PaidPowerUps = {{"addtime", 7}, {"collapse", 2}, {"addtiles", 13}};
    Start& s = open();
    EXPECT_EQ(s.balance()->text(), "PIP 000000");
    EXPECT_EQ(s.count(0)->text(), "13") << "add-tiles first";
    EXPECT_EQ(s.count(1)->text(), "7");
    EXPECT_EQ(s.count(2)->text(), "2");
    // Bounds are taken on the stage, where 640 is the bottom edge and 480 the middle. The
    // tolerance of one point leaves room for placing the footer on whole pixels.
    const engine::Rect f = s.footer()->getBounds(stage.get());
    EXPECT_NEAR(f.y + f.height, 640, 1.0) << "it sits on the bottom edge";
    EXPECT_NEAR(f.x + f.width / 2, 480, 1.0) << "centred";
    EXPECT_EQ(f.x, std::round(f.x)) << "on whole pixels";
}

TEST_F(StartTest, TheModeLabelSitsInTheTopRightCornerOfTheScreen) {
    for (int width : {960, 1136, 853}) {
        SCOPED_TRACE(width);
        // Changing the stage drops the panel, so the screen is built again for each width. The gap
        // depends on the height alone and stays 17.8: at 853 the label ends at 835.2.
        setStageSize(width, 640);
        Start& s = open();
        const engine::Rect b = s.modeLabel()->getBounds(stage.get());
        EXPECT_NEAR(b.x + b.width, width - kGap, 1.0);
        EXPECT_NEAR(b.y, kGap, 1.0);
    }
}

TEST_F(StartTest, AFullHeightScreenIsNotScaled) {
    Start& s = open();
    // These are the scales without any fitting. The short-screen test multiplies them by its
    // factor, except for the label, which then follows the header line's 1.3 and not its own 1.2.
    EXPECT_FLOAT_EQ(s.logo()->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(s.headerLine()->scaleX(), 1.3f);
    EXPECT_FLOAT_EQ(s.modeLabel()->scaleX(), 1.2f);
    EXPECT_FLOAT_EQ(s.footer()->scaleX(), 1.0f);
}

TEST_F(StartTest, OnAShortScreenTheStackAndFooterFitNinetyFivePercentOfTheHeight) {
    savedGame();
    setStageSize(960, 400);
    Start& s = open();
    // The logo's own scale is 1, so its scale on a short screen is the fit factor itself.
    const double f = s.logo()->scaleX();
    ASSERT_LT(f, 1.0) << "scaled down";
    EXPECT_NEAR(s.headerLine()->scaleX(), 1.3 * f, 1e-5);
    EXPECT_NEAR(s.modeLabel()->scaleX(), s.headerLine()->scaleX(), 1e-6) << "the label takes the header's scale";
    EXPECT_NEAR(s.newGameButton()->scaleX(), kLg * f, 1e-5);
    EXPECT_NEAR(s.footer()->scaleX(), f, 1e-5);
    const engine::Rect logo = s.logo()->getBounds(stage.get());
    const engine::Rect row3 = s.upgradesButton()->getBounds(stage.get());
    const engine::Rect footer = s.footer()->getBounds(stage.get());
    EXPECT_GE(logo.y, 0);
    EXPECT_LE(row3.y + row3.height, footer.y) << "the stack stays above the footer";
    EXPECT_NEAR(footer.y + footer.height, 400, 1.0);
    // Logo, header line, the three rows, four gaps, the footer and a gap come to 95 % of 400 before the scaling.
    const double g = 400.0 / 36;
    // Dividing by the factor gives the sizes before the fit. Without these two the sum is already
    // 128 + 140.8 + 67.2 + 44.4 + 11.1 = 391.6, more than the 380 available, so the factor has to
    // be below 1.
    const double header = s.headerLine()->height() / f, foot = footer.height / f;
    EXPECT_NEAR(f, 0.95 * 400 / (128 + header + 2 * 88 * kLg + 84 * kLg + 4 * g + foot + g), 1e-4);
}

TEST_F(StartTest, AModeSwitchShowsTheNewModesTaglineAndButtons) {
    Common::Data->PlayerRank = 2500;
    savedGame();
    Start& s = open();
    ASSERT_EQ(s.headerLine()->text(), "RANK: ROOKIE [2500]");
    ASSERT_TRUE(s.resumeButton()->visible());

    // Only the data changes here; the panel keeps showing TIMED mode until updateButtons() reads
    // it again.
    puzzleMode();
    s.updateButtons();
    EXPECT_EQ(s.headerLine()->text(), "Ho. HO. HO-appy Holidays!") << "the mixed-case form, rank or not";
    EXPECT_EQ(s.logo()->texture(), Assets::getTexture("layer-logo-christmas"));
    EXPECT_FALSE(s.resumeButton()->visible()) << "no saved game in PUZZLE mode";
    EXPECT_EQ(s.modeLabel()->text(), "PUZZLE MODE");
    EXPECT_EQ(s.modeButton()->text(), "TIMED MODE");
    EXPECT_EQ(s.newGameButton()->mColor(), "christmas");
    EXPECT_EQ(s.newGameButton()->mSize(), "md");
    EXPECT_EQ(s.modeButton()->mSize(), "lg");
    EXPECT_EQ(s.modeButton()->mTexture(), Assets::getTexture("btn-template-christmas-lg"));
    EXPECT_EQ(s.trophiesButton()->upTexture(), Assets::getTexture("btn-menu-trophies-lg-christmas"));
    // Hiding RESUME must also bring back the wide rule, otherwise row one would keep an empty
    // place on the right.
    EXPECT_NEAR(s.newGameButton()->requestedWidth(), 4 * kImageWidth + 4.5 * kGap, 1e-4) << "alone again";
    EXPECT_FLOAT_EQ(s.newGameButton()->x(), s.upgradesButton()->x());
    const engine::Rect label = s.modeLabel()->getBounds(stage.get());
    EXPECT_NEAR(label.x + label.width, 960 - kGap, 1.0) << "the longer name still ends in the corner";

    Common::Data->changeGameMode(Constants::GAMEMODE_TIMED);
    // The saved group belongs to the timed game and outlasts the visit to PUZZLE mode, so RESUME
    // and the shared row return without being set up again.
    s.updateButtons();
    EXPECT_EQ(s.headerLine()->text(), "Everything starts at one.");
    EXPECT_EQ(s.logo()->texture(), Assets::getTexture("layer-logo"));
    EXPECT_TRUE(s.resumeButton()->visible()) << "the timed game is still saved";
    EXPECT_NEAR(s.newGameButton()->requestedWidth(), 2.3 * kImageWidth + 2.5 * kGap, 1e-4);
    EXPECT_NEAR(s.resumeButton()->x(), right(*s.newGameButton()) + kGap, 1e-3);
    EXPECT_EQ(s.modeLabel()->text(), "TIMED MODE");
    EXPECT_EQ(s.modeButton()->text(), "PUZZLE MODE");
}

TEST_F(StartTest, TheWidthRulesAfterASwitchReadTheButtonsOnScreenWidths) {
    // On a short screen every button is scaled by the fit as well: NEW GAME's
    // width comes out the same in texture units.
    savedGame();
    setStageSize(960, 400);
    Start& s = open();
    // Without a real reduction the expected width below would say nothing about the fit.
    ASSERT_LT(s.logo()->scaleX(), 1.0);
    puzzleMode();
    s.updateButtons();
    // The gap shrinks with the stage height to 11.1 while the image width stays in texture units:
    // 464 + 50 = 514. A width that took in the fit factor would miss this.
    EXPECT_NEAR(s.newGameButton()->requestedWidth(), 4 * kImageWidth + 4.5 * 400.0 / 36, 1e-3);
}

}  // namespace
}  // namespace quiblo
