// The device scaling rule of the configuration, phone and tablet.
#include <gtest/gtest.h>

#include "game/Assets.h"
#include "game/Constants.h"

namespace quiblo {
namespace {

using ConstantsScaling = ::testing::Test;

// The rows fill this struct by position, and every field after the layout is a double, so a new or
// moved field must be matched in both rows or values land silently under the wrong constant.
struct Expected {
    DeviceLayout layout;
    double tile, btn, menu, menuLg, menuBgWidth, menuBtn, menuText, menuTextSmall, boost, boostMenu, logo, timer,
        board, scaleMax;
};

TEST_F(ConstantsScaling, PhoneAndTabletLayouts) {
    // Some columns hang together: menuBtn is 0.8 of menu (1.0 gives 0.8, 0.8 gives 0.64) and
    // menuTextSmall is half of menuText (0.75 gives 0.375). The tile, boost, logo, timer and board
    // columns are equal in both layouts.
    const Expected cases[] = {
        {DeviceLayout::Phone, 0.75, 1.0, 1.0, 0.8, 0.75, 0.8, 1.0, 0.5, 1.0, 0.5, 0.375, 0.75, 1.5, 3},
        {DeviceLayout::Tablet, 0.75, 0.7, 0.8, 0.72, 2.0 / 3.0, 0.64, 0.75, 0.375, 1.0, 0.5, 0.375, 0.75, 1.5, 2},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.layout == DeviceLayout::Phone ? "phone" : "tablet");
        // The tablet row runs straight after the phone row with no reset between, so each call has
        // to start from the base values.
        Constants::setDeviceScaling(e.layout);
        EXPECT_DOUBLE_EQ(Constants::TILEBASESCALE, e.tile);
        EXPECT_DOUBLE_EQ(Constants::BGBASESCALE, 1.0);
        EXPECT_DOUBLE_EQ(Constants::BTNBASESCALE, e.btn);
        EXPECT_DOUBLE_EQ(Constants::MENUBASESCALE, e.menu);
        EXPECT_DOUBLE_EQ(Constants::MENULGBTNSCALE, e.menuLg);
        EXPECT_DOUBLE_EQ(Constants::MENUBGBASEWIDTH, e.menuBgWidth);
        EXPECT_DOUBLE_EQ(Constants::MENUBTNBASESCALE, e.menuBtn);
        EXPECT_DOUBLE_EQ(Constants::MENUTEXTBASESCALE, e.menuText);
        EXPECT_DOUBLE_EQ(Constants::MENUTEXTSMALLBASESCALE, e.menuTextSmall);
        EXPECT_DOUBLE_EQ(Constants::BOOSTBASESCALE, e.boost);
        EXPECT_DOUBLE_EQ(Constants::BOOSTMENUBASESCALE, e.boostMenu);
        EXPECT_DOUBLE_EQ(Constants::LOGOBASESCALE, e.logo);
        EXPECT_DOUBLE_EQ(Constants::LOGOLARGESCALE, 1.0);
        EXPECT_DOUBLE_EQ(Constants::SCOREBASESCALE, 1.0);
        EXPECT_DOUBLE_EQ(Constants::TIMERBASESCALE, e.timer);
        EXPECT_DOUBLE_EQ(Constants::SOCIALICONSCALE, 0.5);
        EXPECT_DOUBLE_EQ(Constants::GAMEBOARDBASESCALE, e.board);
        EXPECT_DOUBLE_EQ(Constants::GAMEBOARD_SCALEMIN, 0.5);
        EXPECT_DOUBLE_EQ(Constants::GAMEBOARD_SCALEMAX, e.scaleMax);
        // The base rectangle of 3.5, 3.5, 96, 48 times 1.5, the same factor that takes the tile
        // scale from 0.5 to 0.75.
        EXPECT_EQ(Constants::TILERECT, (GameRect{5.25, 5.25, 144, 72}));
    }
}

// If the second call built on the first, the tile scale would be 0.75 * 1.5 = 1.125 and the
// rectangle 216 wide; the menu scale would also keep a trace of the tablet's 0.8.
TEST_F(ConstantsScaling, ScalingAppliesOnceEvenWhenRepeated) {
    Constants::setDeviceScaling(DeviceLayout::Tablet);
    Constants::setDeviceScaling(DeviceLayout::Phone);
    EXPECT_DOUBLE_EQ(Constants::MENUBASESCALE, 1.0);
    EXPECT_DOUBLE_EQ(Constants::TILEBASESCALE, 0.75);
    EXPECT_EQ(Constants::TILERECT, (GameRect{5.25, 5.25, 144, 72}));
}

TEST_F(ConstantsScaling, BackgroundFollowsTheAssetScale) {
    // Set before the scaling call, which has to take the factor into account: 0.5 here gives a
    // background scale of 0.5, not the 1.0 of the layout table.
    Assets::ASSETSCALEFACTOR = 0.5;
    Constants::setDeviceScaling(DeviceLayout::Phone);
    EXPECT_DOUBLE_EQ(Constants::BGBASESCALE, 0.5);
}

// Starts from the tablet layout so that the values differ from the base ones before the reset.
TEST_F(ConstantsScaling, ResetPutsTheBaseValuesBack) {
    Constants::setDeviceScaling(DeviceLayout::Tablet);
    Constants::resetScaling();
    EXPECT_DOUBLE_EQ(Constants::TILEBASESCALE, 0.5);
    EXPECT_DOUBLE_EQ(Constants::MENUBGBASEWIDTH, 0.75);
    EXPECT_DOUBLE_EQ(Constants::GAMEBOARDBASESCALE, 1);
    EXPECT_EQ(Constants::TILERECT, (GameRect{3.5, 3.5, 96, 48}));
}

TEST(Constants, FixedValuesAndTheCentredDesignArea) {
    EXPECT_EQ(Constants::TIMERSTART, 20000);
    EXPECT_EQ(Constants::DEFAULTSMOOTHING, "trilinear");
    EXPECT_EQ(Constants::BUILD_VERSION, "1.1.3");
    EXPECT_EQ(Constants::TOUCHMOVETHRESHOLD, 5);
    // The 960 by 640 area is centred across the wider screen: (1136 - 960) / 2 = 88 on the left,
    // and its middle at 88 + 480 = 568 is the middle of the screen.
    Constants::centerGameArea(1136, 640);
    EXPECT_EQ(Constants::GAMEAREA, (GameRect{88, 0, 960, 640}));
    EXPECT_DOUBLE_EQ(Constants::GAMEAREA.center().x, 568);
    // The area is static, so it is put back to a screen of its own size, where the left offset is
    // 0, for whatever test runs next.
    Constants::centerGameArea(960, 640);
}

}  // namespace
}  // namespace quiblo
