// Boost stock, the two price lists, purchases, overrides and rewards.
#include "PlayerDataFixture.h"

#include "game/data/PowerUpCosts.h"

using nlohmann::json;

namespace quiblo::testing {
namespace {

// Covers the boosts a player owns, buys, spends or gets as level overrides, and the coins that pay
// for them. A price depends on mode, group, type, pack size and on which of two lists is asked; a
// purchase looks it up, takes it from the bank, adds to the stock and saves. Owned boosts and
// overrides are counted separately, so the tests read them through different methods.
class Inventory : public PlayerDataTest {};

TEST_F(Inventory, PricesByModeGroupAndList) {
    struct Case {
        const char* mode;
        int group;
        const char* type;
        int pack;
        bool addBoosts;
        int cost;
    };
    // There are two ways to have no price: -1 for an unknown type or pack size, and NOT_FOR_SALE
    // for a pack that is listed but not sold. Five collapse boosts cost 250 in timed groups 0 and
    // 1, and 1000 in group 8.
    const Case cases[] = {
        {"TIMED", 0, "collapse", 5, false, 250},    {"TIMED", 1, "collapse", 5, false, 250},
        {"TIMED", 8, "collapse", 5, false, 1000},   {"PUZZLE", 100, "collapse", 5, false, 625},
        {"TIMED", 4, "addtime", 20, false, 625},    {"TIMED", 1, "addtiles", 3, false, -1},
        {"TIMED", 1, "shield", 5, false, -1},       {"TIMED", 1, "addtiles", 5, true, 500},
        {"TIMED", 1, "collapse", 10, true, 3750},   {"TIMED", 1, "addtime", 20, true, NOT_FOR_SALE},
        {"TIMED", 1, "shield", 5, true, -1},
    };
    GameData& d = launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " x" + std::to_string(c.pack) + " group " + std::to_string(c.group));
        d.changeGameMode(c.mode);
        // Set after the mode, so that the row's group holds whatever the mode change does to it.
        d.CurrentGroupIndex = c.group;
        EXPECT_EQ(d.getCoinPowerUpCost(c.type, c.pack, c.addBoosts), c.cost);
    }
}

TEST_F(Inventory, PurchaseThatLeavesTheBankAtZero) {
    GameData& d = launch();
    d.changeGameMode("TIMED");
    d.CurrentGroupIndex = 1;
    // Exactly the price of the pack, so a check that asked for more than the cost would wrongly
    // refuse it.
    d.Bank = 250;
    EXPECT_TRUE(d.redeemCoinPowerUp("collapse", 5));
    EXPECT_EQ(d.Bank, 0);
    EXPECT_EQ(d.getPaidPowerUpCount("collapse"), 15);
    EXPECT_EQ(storedPlayer()["bank"], 0);
    EXPECT_NE(stored()["powerupdata"].get<std::string>().find("\"count\":15"), std::string::npos);
    EXPECT_FALSE(d.redeemCoinPowerUp("collapse", 5));  // cannot cover it now
    EXPECT_EQ(d.getPaidPowerUpCount("collapse"), 15);
}

TEST_F(Inventory, PacksWithoutAPriceAreNeverBought) {
    GameData& d = launch();
    // The bank equals the marker, so a plain comparison with the cost would let such a pack
    // through. A cost of -1 would pass too, and would even add a coin.
    d.Bank = NOT_FOR_SALE;
    EXPECT_FALSE(d.redeemCoinPowerUp("addtiles", 3));
    EXPECT_FALSE(d.redeemCoinPowerUp("addtiles", 20, true));
    EXPECT_EQ(d.Bank, NOT_FOR_SALE);
}

TEST_F(Inventory, NegativeOrMissingEntriesAfterLoad) {
    store->save(GameData::RECORD,
                {{"firstRun", true},
                 {"powerupdata",
                  R"([{"type":"addtime","count":-2},{"type":"collapse"},{"type":"addtime","count":7},{"count":3}])"}});
    GameData& d = launch();
    d.Bank = 10000;
    ASSERT_EQ(d.PaidPowerUps.size(), 2u);  // entries without a count or type are dropped
    EXPECT_EQ(d.getPaidPowerUpCount("addtime"), -2);  // the first entry of a type wins
    EXPECT_EQ(d.getPaidPowerUpCount("collapse"), 0);
    // A negative count is as empty as a missing entry.
    EXPECT_TRUE(d.checkForEmptyPaidPowerUp());
    EXPECT_TRUE(d.redeemCoinPowerUp("addtime", 5));
    EXPECT_EQ(d.getPaidPowerUpCount("addtime"), 5);  // not 5 - 2
    EXPECT_TRUE(d.redeemCoinPowerUp("collapse", 1));
    // The bad entry was dropped on load, so the purchase has to append a new one.
    EXPECT_EQ(d.PaidPowerUps.back().type, "collapse");
    EXPECT_EQ(d.getPaidPowerUpCount("collapse"), 1);
}

TEST_F(Inventory, SpendingAndTheEmptyCheck) {
    GameData& d = launch();
    EXPECT_FALSE(d.checkForEmptyPaidPowerUp());
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(d.usePaidPowerUp("addtiles"));
    EXPECT_FALSE(d.usePaidPowerUp("addtiles"));
    EXPECT_EQ(d.getPaidPowerUpCount("addtiles"), 0);
    // One type at zero is enough, although the other two still have 10.
    EXPECT_TRUE(d.checkForEmptyPaidPowerUp());
    EXPECT_FALSE(d.usePaidPowerUp("shield"));
}

TEST_F(Inventory, OverridesReplaceAllThreeAndNeverGoBelowZero) {
    GameData& d = launch();
    EXPECT_EQ(d.getOverridePowerUpCount("collapse"), 0);
    // The arguments are addtiles, addtime and collapse, in that order. Using a boost that is
    // already at 0 leaves it there.
    d.SetPowerUpOverrides(2, 0, 1);
    d.useOverridePowerUp("addtime");
    d.useOverridePowerUp("collapse");
    d.useOverridePowerUp("collapse");
    EXPECT_EQ(d.getOverridePowerUpCount("addtiles"), 2);
    EXPECT_EQ(d.getOverridePowerUpCount("addtime"), 0);
    EXPECT_EQ(d.getOverridePowerUpCount("collapse"), 0);
    // Replaces the earlier values instead of adding to them, so addtiles drops from 2 to 0.
    d.SetPowerUpOverrides(0, 3);
    EXPECT_EQ(d.getOverridePowerUpCount("addtiles"), 0);
    EXPECT_EQ(d.getOverridePowerUpCount("addtime"), 3);
}

TEST_F(Inventory, RewardedVideosCreditOnlyPipRewards) {
    GameData& d = launch();
    int bank = d.Bank;
    int calls = 0;
    d.recordInAppReward(GameData::REWARD_PIPS, 500, [&] { ++calls; });
    EXPECT_EQ(d.Bank, bank + 500);
    int saves = store->saveCount();
    d.recordInAppReward(GameData::REWARD_PIPS, 0, [&] { ++calls; });
    // A continue reward adds no coins even with an amount of 500, but its callback still runs, as
    // it does for the reward of 0.
    d.recordInAppReward(GameData::REWARD_CONTINUE, 500, [&] { ++calls; });
    EXPECT_EQ(d.Bank, bank + 500);
    EXPECT_EQ(calls, 3);
    EXPECT_GT(store->saveCount(), saves);  // still saved
}

}  // namespace
}  // namespace quiblo::testing
