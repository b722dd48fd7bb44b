// "td-gameid" goes out as the game's parsed catalogue number, whatever text the setting was given as.
#include "PlayerDataFixture.h"

#include <regex>

namespace quiblo::testing {
namespace {

class GameIdReport : public PlayerDataTest {};

TEST_F(GameIdReport, EventsAndScreensCarryTheParsedNumber) {
    store->save(GameData::USER_RECORD, {{"userGroup", 10}});
    launch();
    AnalyticsManager::init();
    analytics->calls.clear();
    AnalyticsManager::trackEvent(63, 4, "1-1");
    AnalyticsManager::trackScreen("start", "");
    auto events = analytics->callsOf("web", "event");
    auto screens = analytics->callsOf("web", "screenView");
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(screens.size(), 1u);
    // A setting of "042" is the number 42: no leading zeros, no stray text.
    const std::string expected = std::to_string(Constants::TD_GAMEID);
    for (const auto& call : {events[0], screens[0]}) {
        const std::string reported = call["custom"]["td-gameid"].get<std::string>();
        EXPECT_EQ(reported, expected);
        EXPECT_TRUE(std::regex_match(reported, std::regex("0|[1-9][0-9]*"))) << reported;
    }
}

}  // namespace
}  // namespace quiblo::testing
