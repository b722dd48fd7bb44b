// The boost column in play: counts and their colours, textures, spending from stock and from the tutorial's allowance.
#include "tests/game/hud/HudTestSupport.h"

namespace quiblo::testing {
namespace {

using BoostTest = HudTest;

void setStock(GameData& d, int addtiles, int addtime, int collapse) {
    d.PaidPowerUps = {{"addtime", addtime}, {"collapse", collapse}, {"addtiles", addtiles}};
}

TEST_F(BoostTest, CountsShowTheStockGreyAboveOneRedAtOneOrLess) {
    setStock(data(), 2, 1, 0);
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

}  // namespace
}  // namespace quiblo::testing
