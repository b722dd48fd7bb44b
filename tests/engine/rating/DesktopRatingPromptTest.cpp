// The desktop rating kit: when it may ask, across launches and days, and what the player's answers do.
#include "engine/rating/DesktopRatingPrompt.h"

#include "engine/clock/VirtualClock.h"
#include "engine/core/Log.h"
#include "engine/lifecycle/NullLifecycle.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::DesktopRatingPrompt;
using engine::RatingConditions;

// Plays the desktop rating kit through launches and days on a virtual clock, an in-memory store
// and a lifecycle that records opened pages and message boxes. A launch is a new kit built over
// the same store and then configured; configure() counts the use and the store carries the state
// to the next kit. The tests move the clock or change how the store and lifecycle respond, then
// ask conditionsMet() whether the kit may prompt now.
constexpr int64_t kHour = 60LL * 60 * 1000;
const std::string kPage = "https://www.example.com/quiblo";

class RatingTest : public ::testing::Test {
protected:
    RatingTest() { clock.setLocalNow(2024, 3, 1, 12); }

    // One launch of the game: a new kit over the same store, configured.
    std::unique_ptr<DesktopRatingPrompt> launch(RatingConditions conditions = {0, 3, 0, 1}, bool automatic = false) {
        auto kit = std::make_unique<DesktopRatingPrompt>(store, clock, system);
        engine::RatingPromptSetup setup;
        setup.appStoreId = "0";
        setup.ratingPageUrl = kPage;
        setup.title = "Enjoying Quiblo?";
        setup.message = "Rate it?";
        setup.rateButton = "OK, Rate It Now!";
        setup.laterButton = "Not Now";
        setup.alreadyRatedButton = "Already Did";
        // In order: days since the first use, uses, events, and days to wait after a reminder. The
        // default {0, 3, 0, 1} therefore asks from the third launch, and again one day after
        // "later".
        setup.conditions = conditions;
        setup.promptAutomatically = automatic;
        // The use is counted here and saved in the store, so a caller may drop the returned kit
        // and the launch still counts.
        kit->configure(setup);
        return kit;
    }
    // kHour is 64-bit, so the product is too: the 400 days used below are 34,560,000,000 ms, more
    // than 32 bits hold.
    void advanceHours(int hours) { clock.advanceMillis(hours * kHour); }

    engine::MemoryStore store;
    engine::VirtualClock clock;
    engine::NullLifecycle system;
};

TEST_F(RatingTest, AsksFromTheThirdLaunch) {
    // This kit is not configured, so it counts no use: the third launch() below still reports 3.
    EXPECT_FALSE(DesktopRatingPrompt(store, clock, system).conditionsMet()) << "not configured";
    EXPECT_FALSE(launch()->conditionsMet());
    EXPECT_FALSE(launch()->conditionsMet());
    auto third = launch();
    EXPECT_TRUE(third->conditionsMet());
    EXPECT_EQ(third->uses(), 3);
}

TEST_F(RatingTest, DaysAndEventsSinceTheFirstLaunchCount) {
    const RatingConditions twoDaysTwoEvents{2, 1, 2, 1};
    auto kit = launch(twoDaysTwoEvents);
    kit->logEvent();
    kit->logEvent();
    EXPECT_FALSE(kit->conditionsMet()) << "day 0";
    advanceHours(47);
    EXPECT_FALSE(launch(twoDaysTwoEvents)->conditionsMet());
    // 47 + 1 = 48 hours, exactly the two days asked for: reaching the limit is enough.
    advanceHours(1);
    auto later = launch(twoDaysTwoEvents);
    EXPECT_TRUE(later->conditionsMet()) << "events kept across launches";
    EXPECT_EQ(later->events(), 2);

    // A clock set back does not bring the prompt early.
    engine::MemoryStore fresh;
    DesktopRatingPrompt other(fresh, clock, system);
    other.configure({.conditions = {1, 0, 0, 1}});
    // The first use was recorded just above; the clock now reads a month earlier, so the time
    // since is negative and must not pass for the one day needed.
    clock.setLocalNow(2024, 2, 1);
    EXPECT_FALSE(other.conditionsMet());
}

TEST_F(RatingTest, RemindLaterWaitsItsDaysEvenAcrossLaunches) {
    launch();
    launch();
    auto kit = launch();
    ASSERT_TRUE(kit->conditionsMet());
    kit->remindLater();
    EXPECT_FALSE(kit->conditionsMet());
    advanceHours(23);
    EXPECT_FALSE(launch()->conditionsMet());
    advanceHours(1);
    EXPECT_TRUE(launch()->conditionsMet());
}

TEST_F(RatingTest, NeverMeansNeverAndRatingEndsTheQuestions) {
    for (auto i = 0; i < 3; ++i) launch();
    auto kit = launch();
    kit->neverAsk();
    advanceHours(24 * 400);
    EXPECT_FALSE(launch()->conditionsMet());
    EXPECT_TRUE(launch()->hasDeclined());

    engine::MemoryStore other;
    DesktopRatingPrompt rater(other, clock, system);
    rater.configure({.ratingPageUrl = kPage, .conditions = {0, 0, 0, 1}});
    ASSERT_TRUE(rater.conditionsMet());
    EXPECT_TRUE(rater.openRatingPage());
    EXPECT_EQ(system.openedUrls(), (std::vector<std::string>{kPage}));
    EXPECT_FALSE(rater.conditionsMet());
    DesktopRatingPrompt again(other, clock, system);
    again.configure({.conditions = {0, 0, 0, 1}});
    EXPECT_TRUE(again.hasRated());
}

TEST_F(RatingTest, APageThatCannotBeOpenedIsNotCountedAsRated) {
    for (auto i = 0; i < 2; ++i) launch();
    auto kit = launch();
    // This is the third launch, so the prompt is due. A failed open must leave it due, or the
    // player would not be asked again.
    system.openUrlResult = false;
    engine::LogCapture log;
    EXPECT_FALSE(kit->openRatingPage());
    EXPECT_TRUE(log.contains("rating page could not be opened"));
    EXPECT_TRUE(kit->conditionsMet());

    DesktopRatingPrompt noPage(store, clock, system);
    noPage.configure({.conditions = {0, 0, 0, 1}});
    system.openUrlResult = true;
    EXPECT_FALSE(noPage.openRatingPage()) << "no address set";
}

TEST_F(RatingTest, DamagedRecordStartsTheCountsAgainAndFailedSavesAreLogged) {
    // The fields are present but unusable: text for a count and a flag, a negative count, a
    // fraction for a time, a number for a flag. The counts restart at 0, and this launch makes
    // uses 1.
    store.save(DesktopRatingPrompt::RECORD,
               {{"uses", "lots"}, {"declined", "yes"}, {"events", -4}, {"firstUse", 1.5}, {"rated", 1}});
    auto kit = launch({0, 1, 0, 1});
    EXPECT_EQ(kit->uses(), 1);
    EXPECT_EQ(kit->events(), 0);
    EXPECT_FALSE(kit->hasDeclined());
    EXPECT_FALSE(kit->hasRated());
    EXPECT_TRUE(kit->conditionsMet());

    store.failSaves("disk full");
    engine::LogCapture log;
    kit->neverAsk();
    EXPECT_TRUE(log.contains("rating kit: save failed: disk full"));
    EXPECT_FALSE(kit->conditionsMet()) << "the answer holds for this run";
}

TEST_F(RatingTest, AutomaticPromptAsksInANativeBoxAndActsOnTheAnswer) {
    struct Case {
        int button;
        bool opensPage, rated, asksAgainTomorrow;
    };
    // Button indexes follow the order in the box: 0 rate, 1 later, 2 already rated. -1 matches no
    // button and counts as "later": not rated, due again after a day.
    const Case cases[] = {{0, true, true, false}, {1, false, false, true}, {2, false, true, false},
                          {-1, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::MemoryStore own;
        engine::NullLifecycle box;
        DesktopRatingPrompt kit(own, clock, box);
        kit.configure({.ratingPageUrl = kPage,
                       .title = "Enjoying Quiblo?",
                       .message = "Rate it?",
                       .rateButton = "OK, Rate It Now!",
                       .laterButton = "Not Now",
                       .alreadyRatedButton = "Already Did",
                       .conditions = {0, 1, 0, 1},
                       .promptAutomatically = true});
        ASSERT_EQ(box.openMessageBoxes().size(), 1u);
        EXPECT_EQ(box.openMessageBoxes()[0].title, "Enjoying Quiblo?");
        EXPECT_EQ(box.openMessageBoxes()[0].buttons,
                  (std::vector<std::string>{"OK, Rate It Now!", "Not Now", "Already Did"}));
        box.answerMessageBox(c.button);
        EXPECT_EQ(box.openedUrls().size(), c.opensPage ? 1u : 0u);
        EXPECT_EQ(kit.hasRated(), c.rated);
        advanceHours(24);
        EXPECT_EQ(kit.conditionsMet(), c.asksAgainTomorrow);
    }
    // Without automatic prompting the kit never shows a box itself.
    for (auto i = 0; i < 3; ++i) launch();
    EXPECT_TRUE(system.openMessageBoxes().empty());
}

}  // namespace
