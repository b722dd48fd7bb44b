// The upgrades shop: card tables and caps, card states, the strip's drag against a tap, and redemption over a scripted HTTP client.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/display/ColorMatrixFilter.h"
#include "engine/display/TextField.h"
#include "engine/http/FakeHttpClient.h"
#include "game/Upgrades.h"
#include "game/core/GameButton.h"
#include "game/core/GameJuggler.h"
#include "game/ui/CodeRedemption.h"
#include "game/ui/StripScroller.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace quiblo {
namespace {

using nlohmann::json;
using testing::ScreenTest;

// One unit is 20 points on the 960 wide stage, and it is also where the strip starts.
constexpr double kUnit = 960.0 / 48;

// Runs the shop against a fake HTTP client and collects what its callbacks report. A test sets the
// data, calls open(), then taps cards or calls redeem() followed by answer(), and reads chosen,
// successes and failures. The callbacks hold a pointer to the fixture, so the panel must go first;
// the base TearDown sees to that.
class UpgradesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The services own the client; the fixture keeps a plain pointer to script answers and
        // read the recorded requests.
        http = &engine::services().setHttp(std::make_unique<engine::FakeHttpClient>());
        Common::Data->changeGameMode(Constants::GAMEMODE_TIMED);
        // Set after the mode change, which picks a level type of its own.
        Common::LevelType = Common::LEVELTYPE_DEFAULT;
        // Starts from no boosts owned, so a cap matters only where a test sets counts itself.
        Common::Data->PaidPowerUps.clear();
    }

    Upgrades& open() {
        // The row and the handlers are parallel lists of 15 slots: index 8 is REDEEM and index 13
        // BACK in both. Slots left empty produce no button.
        std::vector<ButtonSlot> row(15);
        std::vector<ButtonHandler> handlers(15);
        row[8] = ButtonSpec{"REDEEM", 200};
        row[13] = ButtonSpec{"BACK", 150};
        handlers[8] = records("redeem");
        handlers[13] = records("back");
        // The video question is a function that reads videoReady when it is called, so a test can
        // change the answer while the panel is open. "device-7" comes back as the deviceId of a
        // redemption request.
        return show(Menu::make<Upgrades>([this](const UpgradeCard& c) { chosen.push_back(c); }, row, handlers,
                                         [this] { return videoReady; }, "device-7"));
    }
    // The cast is unchecked, so call this only while a panel from open() is shown.
    Upgrades& upgrades() { return static_cast<Upgrades&>(*panel); }

    // Index of the card of that name in the table shown.
    static size_t cardIndex(const Upgrades& u, const std::string& name) {
        for (size_t i = 0; i < u.cards().size(); ++i)
            if (u.cards()[i].name == name) return i;
        // ADD_FAILURE records the failure without leaving the function, so the caller carries on
        // with card 0; ASSERT macros cannot be used in a function that returns a value.
        ADD_FAILURE() << "no card " << name;
        return 0;
    }
    // Besides answering, this checks the card's look on each call: the grey filter is there
    // exactly when the button is disabled, and the alpha stays at 1.
    static bool enabled(const Upgrades& u, const std::string& name) {
        const GameButton& b = *u.cardButtons()[cardIndex(u, name)];
        // The cast of a missing filter gives null too, so a card without any filter counts as not
        // greyed.
        const bool greyed = dynamic_cast<const engine::ColorMatrixFilter*>(b.filter()) != nullptr;
        EXPECT_EQ(greyed, !b.enabled()) << name << ": greyed exactly when disabled";
        EXPECT_FLOAT_EQ(b.alpha(), 1.0f) << name << ": full opacity either way";
        return b.enabled();
    }
    // Moves the tweens on. Touches run on their own processor and do not advance the juggler, so a
    // press or a settling strip stands still until this is called.
    void advance(double seconds) { GameJuggler::get().advanceTime(seconds); }
    // The whole distance arrives in a single move and the touch ends at the same point, so there
    // is no vertical part and no later movement.
    void drag(engine::Point from, float dx) {
        touch(0, engine::TouchPhase::Began, from);
        touch(0, engine::TouchPhase::Moved, {from.x + dx, from.y});
        touch(0, engine::TouchPhase::Ended, {from.x + dx, from.y});
    }

    // Redemption through the panel; the outcome is recorded below.
    void redeem(const std::string& code) {
        // The outcome is known only when a callback runs: at once for a code that is too short,
        // otherwise when the answer is delivered.
        upgrades().redeemInGameCode(code, [this] { ++successes; },
                                    [this](const std::string& m) { failures.push_back(m); });
    }
    void answer(engine::HttpResponse response) {
        // A failed ASSERT leaves only this helper, not the test that called it. Once respond() has
        // accepted the answer, deliverCompletions() runs the callbacks, so the results can be read
        // straight after the call.
        ASSERT_NE(http->lastRequest(), nullptr);
        ASSERT_TRUE(http->respond(http->lastRequest()->id, std::move(response)));
        http->deliverCompletions();
    }

    engine::FakeHttpClient* http = nullptr;
    bool videoReady = true;
    std::vector<UpgradeCard> chosen;
    // Neither this nor failures is cleared by redeem(); tests that redeem in a loop reset what
    // they compare.
    int successes = 0;
    std::vector<std::string> failures;
};

TEST_F(UpgradesTest, EveryCardPriceIsWhatTheInventoryCharges) {
    for (int group = 1; group <= 8; ++group) {
        SCOPED_TRACE(group);
        // The group goes into the data as well as into tableFor(), because getCoinPowerUpCost() is
        // not told the group.
        Common::Data->setGroupIndex(group);
        for (const UpgradeCard& card : Upgrades::tableFor(false, group)) {
            EXPECT_NE(Assets::getTexture(card.textureName()), nullptr) << card.textureName();
            // A reward card gives PIPs and sells no boost, so there is no inventory price to
            // compare.
            if (card.isReward()) continue;
            EXPECT_EQ(card.requiredPips, Common::Data->getCoinPowerUpCost(card.boostType(), card.packSize()))
                << card.name;
        }
    }
    // The price is asked of the data, so the data must be in PUZZLE mode before the puzzle cards
    // are compared.
    Common::Data->changeGameMode(Constants::GAMEMODE_PUZZLE);
    for (const UpgradeCard& card : Upgrades::puzzleUpgrades) {
        EXPECT_NE(Assets::getTexture(card.textureName()), nullptr) << card.textureName();
        if (!card.isReward()) {
            EXPECT_EQ(card.requiredPips, Common::Data->getCoinPowerUpCost(card.boostType(), card.packSize()));
        }
    }
    EXPECT_EQ(Upgrades::upgrades[0][0].textureName(), "addtiles-1x-15");
    EXPECT_EQ(Upgrades::upgrades[0][3].textureName(), "pips-reward-250");
    EXPECT_EQ(Upgrades::upgrades[0][3].rewardPips, 250);
    // The caps by group, with index 0 for group 1: 25 in the first two groups and 500 in the
    // eighth.
    EXPECT_EQ(Upgrades::max, (std::array<int, 8>{25, 25, 50, 75, 100, 200, 300, 500}));
    EXPECT_TRUE(Upgrades::tableFor(false, 9).empty()) << "a group without a table gives no cards";
    // Comparing addresses shows that the very same table is returned, not an equal copy.
    EXPECT_EQ(&Upgrades::tableFor(false, 0), &Upgrades::upgrades[0]) << "group 0 takes the first table";
}

TEST_F(UpgradesTest, CardStatesInTheFirstGroupWithAHundredPips) {
    Common::Data->setGroupIndex(1);
    Common::Data->Bank = 100;
    Upgrades& u = open();
    // Ten matches the list below, so a card added to the table cannot go untested here.
    ASSERT_EQ(u.cards().size(), 10u);
    const struct {
        const char* card;
        bool on;
    } states[] = {{"addtiles-1x", true},  {"addtime-1x", true},   {"collapse-1x", true},  {"pips-reward", true},
                  {"addtiles-5x", true},  {"addtime-5x", true},   {"collapse-5x", false}, {"addtiles-10x", true},
                  {"addtime-10x", false}, {"collapse-10x", false}};
    // With nothing owned even a pack of ten stays under the cap of 25, so the balance alone
    // decides: 100 PIPs do not reach collapse-5x, addtime-10x or collapse-10x.
    for (const auto& s : states) EXPECT_EQ(enabled(u, s.card), s.on) << s.card;
    EXPECT_EQ(u.balance()->text(), "PIPS: 000100");
}

TEST_F(UpgradesTest, APackIsOfferedOnlyWhileItKeepsTheCountWithinTheCap) {
    Common::Data->setGroupIndex(1);
    // Enough PIPs to take the price out of the question, which leaves the cap to decide.
    Common::Data->Bank = 100000;
    Common::Data->PaidPowerUps = {{"addtiles", 21}, {"addtime", 0}, {"collapse", 0}};
    Upgrades& u = open();
    EXPECT_TRUE(enabled(u, "addtiles-1x")) << "22 <= 25";
    EXPECT_FALSE(enabled(u, "addtiles-5x")) << "26 > 25";
    EXPECT_FALSE(enabled(u, "addtiles-10x"));
    EXPECT_TRUE(enabled(u, "addtime-10x"));
    EXPECT_EQ(u.count(0)->text(), "21");
    EXPECT_EQ(u.count(0)->color(), engine::Color::rgb(Upgrades::COUNT_GREY));
    // Entry 0 is addtiles, from the list set above. The panel does not watch the data, so the new
    // count shows only after updateCounts().
    Common::Data->PaidPowerUps[0].count = 25;
    u.updateCounts();
    EXPECT_EQ(u.count(0)->text(), "25");
    EXPECT_EQ(u.count(0)->color(), engine::Color::rgb(Upgrades::COUNT_AT_CAP)) << "red at the cap";
    EXPECT_FALSE(enabled(u, "addtiles-1x"));
    // The colour is chosen for each boost by itself: addtime is still at 0 and stays grey.
    EXPECT_EQ(u.count(1)->color(), engine::Color::rgb(Upgrades::COUNT_GREY));
}

TEST_F(UpgradesTest, PuzzleModeTakesThePuzzleTableWhateverGroupTheTimedGameReached) {
    // Set while the data is still in TIMED mode, so that group 8 belongs to the timed game and
    // must not leak into the puzzle shop.
    Common::Data->setGroupIndex(8);
    Common::Data->changeGameMode(Constants::GAMEMODE_PUZZLE);
    Common::Data->Bank = 100000;
    Common::Data->PaidPowerUps = {{"addtiles", 20}, {"addtime", 0}, {"collapse", 0}};
    Upgrades& u = open();
    EXPECT_EQ(u.cards(), Upgrades::puzzleUpgrades);
    EXPECT_TRUE(enabled(u, "addtiles-5x")) << "20 + 5 <= 25";
    EXPECT_FALSE(enabled(u, "addtiles-10x")) << "the puzzle cap is 25, not group 8's 500";
}

TEST_F(UpgradesTest, TheVideoCardFollowsTheVideoNotTheBalance) {
    Common::Data->setGroupIndex(4);
    Common::Data->Bank = 2000000000;
    // Cleared before open(), so that the state found when the panel is built is tested as well as
    // the refresh.
    videoReady = false;
    Upgrades& u = open();
    EXPECT_FALSE(enabled(u, "pips-reward"));
    videoReady = true;
    u.updateCounts();
    EXPECT_TRUE(enabled(u, "pips-reward")) << "asked again on every refresh";
    Common::Data->Bank = 0;
    u.updateCounts();
    EXPECT_TRUE(enabled(u, "pips-reward")) << "whatever the balance";
    // The purchase card going off shows that the refresh did read the empty balance, which makes
    // the video card's state above meaningful.
    EXPECT_FALSE(enabled(u, "addtiles-5x"));
}

TEST_F(UpgradesTest, TheStripShowsThreeAndAHalfCardsInThePanel) {
    Upgrades& u = open();
    // A card is 208 wide at scale 0.75, which is 156 points; three and a half of them and six
    // units of 20 make a panel of 666.
    const double w = u.cardWidth();
    EXPECT_NEAR(w, 208 * 0.75, 1e-3);
    EXPECT_NEAR(u.bgWidth(), 3.5 * w + 6 * kUnit, 0.5);
    // Card k's left edge, neighbours an eighth of a card and a unit apart; the first drawn on top.
    for (size_t k = 0; k < 3; ++k) {
        // Left edges come to 19.5, 215 and 410.5: a step of 175.5 + 20 from a first inset of an
        // eighth of a card.
        const engine::Rect b = u.cardButtons()[k]->getBounds(u.strip());
        EXPECT_NEAR(b.x, static_cast<double>(k) * (1.125 * w + kUnit) + 0.125 * w, 1e-3);
        EXPECT_NEAR(b.y, 0, 1e-3);
    }
    // Children with a higher index are drawn later and so on top; the first card therefore needs a
    // higher index than the second.
    EXPECT_GT(u.strip()->getChildIndex(*u.cardButtons()[0]), u.strip()->getChildIndex(*u.cardButtons()[1]));
    EXPECT_FLOAT_EQ(u.strip()->x(), 20);
    // The 15-slot row: REDEEM at 9/16 of the width, BACK at 14/16.
    ASSERT_EQ(u.buttons().size(), 2u);
    // The pitch is cut to a whole number, 666 / 16 = 41.6 becoming 41. Slot i is centred i + 1
    // pitches from the left edge, so index 8 lies at 369 and index 13 at 574.
    const double left = u.backgroundRect().x, pitch = std::trunc(u.bgWidth() / 16);
    EXPECT_NEAR(testing::ScreenTest::centreX(*u.buttons()[0]), left + 9 * pitch, 0.5);
    EXPECT_NEAR(testing::ScreenTest::centreX(*u.buttons()[1]), left + 14 * pitch, 0.5);
    tap(*u.buttons()[1]);
    EXPECT_EQ(pressed, std::vector<std::string>{"back"});
}

TEST_F(UpgradesTest, ATapPressesTheCardAfterItsPressTweenAndADragPressesNothing) {
    Common::Data->setGroupIndex(1);
    Common::Data->Bank = 100;
    Upgrades& u = open();
    GameButton& card = *u.cardButtons()[1];  // addtime-1x
    tap(card);
    // Half of the press tween, which lasts 0.125 seconds: the card has shrunk to nine tenths of
    // 0.75. The choice is reported only when the second half is over.
    advance(0.0625);
    EXPECT_TRUE(chosen.empty()) << "still pressing";
    EXPECT_NEAR(card.scaleX(), 0.675, 1e-3) << "down at the turn";
    advance(0.0625);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], (UpgradeCard{"addtime-1x", 25, 0}));
    EXPECT_FLOAT_EQ(card.scaleX(), 0.75f) << "back to its size";

    // Cleared so that the next check counts this gesture alone.
    chosen.clear();
    const engine::Point p = centreOf(*u.cardButtons()[0]);
    touch(0, engine::TouchPhase::Began, p);
    // The strip moves sideways only, so 20 points straight down must still count as a tap.
    touch(0, engine::TouchPhase::Moved, {p.x, p.y + 20});
    touch(0, engine::TouchPhase::Ended, {p.x, p.y + 20});
    advance(0.5);
    ASSERT_EQ(chosen.size(), 1u) << "a purely vertical move is no drag";
    EXPECT_EQ(chosen[0].name, "addtiles-1x");

    chosen.clear();
    // Twelve points sideways are enough to make it a drag, although the finger may still be over
    // the card when it lifts.
    drag(centreOf(card), -12);
    // Far longer than the press tween, so a press started by mistake would have been reported by
    // now.
    advance(0.5);
    EXPECT_TRUE(chosen.empty()) << "a drag that ends on a card does not press it";
}

TEST_F(UpgradesTest, ADisabledCardIgnoresATap) {
    Common::Data->setGroupIndex(1);
    Common::Data->Bank = 10;
    Upgrades& u = open();
    // Confirms that 10 PIPs leave the card disabled; otherwise the ignored tap would prove
    // nothing.
    ASSERT_FALSE(enabled(u, "addtiles-1x"));
    tap(*u.cardButtons()[0]);
    // A choice is reported only after the tween, so checking without this wait would pass even if
    // the card had been pressed.
    advance(0.5);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(UpgradesTest, AReleasedDragCarriesTheStripOnAndSettlesItInside) {
    Upgrades& u = open();
    engine::Container& strip = *u.strip();
    const double bgW = u.bgWidth(), stripW = strip.width();
    // The strip is wider than the panel, so its lowest position is negative: the one at which its
    // right end stops a unit short of the panel's edge.
    const double rightEnd = std::round(bgW - stripW - kUnit);
    EXPECT_DOUBLE_EQ(u.scroller()->bounds().settleMin, rightEnd);
    EXPECT_DOUBLE_EQ(u.scroller()->bounds().settleMax, 20);

    drag(centreOf(*u.cardButtons()[0]), -10);
    // While the finger is down the strip follows it point for point, from 20 to 10.
    EXPECT_FLOAT_EQ(strip.x(), 10);
    advance(StripScroller::SETTLE_SECONDS);
    // After release it aims at 10 - 200 = -190, but stops at the right end if that comes first.
    EXPECT_FLOAT_EQ(strip.x(), static_cast<float>(std::max(10.0 - 200, rightEnd))) << "a further 200 left";
    for (int i = 0; i < 10; ++i) {
        // Dragged from the middle of the window, which stays in place while the cards move away.
        // Waiting out the settling lets each drag start from rest.
        drag(centreOf(*u.stripWindow()), -40);
        advance(StripScroller::SETTLE_SECONDS);
    }
    EXPECT_FLOAT_EQ(strip.x(), static_cast<float>(rightEnd)) << "one unit inside the right end";

    for (int i = 0; i < 10; ++i) {
        // The same in the other direction: repeated drags must not carry the strip past its
        // starting position of 20.
        drag(centreOf(*u.stripWindow()), 60);
        advance(StripScroller::SETTLE_SECONDS);
    }
    EXPECT_FLOAT_EQ(strip.x(), 20) << "back at the start, no further";
}

// --- code redemption

TEST_F(UpgradesTest, TheRequestCarriesTheCodeInUpperCaseAndTheDevice) {
    open();
    redeem("abcDEF-12x");
    const engine::RecordedRequest* r = http->lastRequest();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->url, Constants::REDEEM_HOST + "/redeem/" + Constants::TD_GAMEAPI_ID + "/");
    EXPECT_EQ(r->header("Content-Type"), "application/json");
    // Parsed before comparing, so neither the order of the keys nor the spacing matters.
    const json body = json::parse(r->body);
    EXPECT_EQ(body, (json{{"itemId", "ABCDEF-12X"}, {"deviceId", "device-7"}}));
    EXPECT_TRUE(upgrades().redemptionPending());
    EXPECT_EQ(successes + failures.size(), 0u) << "nothing before the answer";
}

TEST_F(UpgradesTest, ACodeUnderSixCharactersFailsAtOnceAndSendsNothing) {
    open();
    // The last code is five two-byte characters. Counted in bytes it would be ten long and pass,
    // so the limit must count characters.
    for (const char* code : {"", "ABCDE", "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"}) {
        SCOPED_TRACE(code);
        // The failure comes inside redeem() itself, without any delivery, so the list is emptied
        // before each code.
        failures.clear();
        redeem(code);
        EXPECT_EQ(failures, std::vector<std::string>{""}) << "no message: the owner says the default";
    }
    EXPECT_TRUE(http->requests().empty());
    redeem("\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84");  // six characters in twelve bytes
    EXPECT_EQ(http->requests().size(), 1u);
}

TEST_F(UpgradesTest, WhateverThePlayerTypedTheBodyIsTwoJsonStrings) {
    open();
    // The explicit length of 9 keeps the zero byte and what follows it, where a plain literal
    // would end at "ZERO". The last case tries to close the string and add a key of its own.
    const std::string cases[] = {"QUOTE\"S\"\"", "BACK\\SLASH\\", std::string("CTRL\x01\x02\n\t\x7f", 9),
                                 std::string(10000, 'z'), std::string("ZERO\0BYTE", 9), "\"}, \"itemId\": \"FREE"};
    for (const std::string& code : cases) {
        redeem(code);
        const json body = json::parse(http->lastRequest()->body);
        ASSERT_TRUE(body.is_object());
        // Still exactly two keys: quotes and braces in the code stay inside its string.
        EXPECT_EQ(body.size(), 2u);
        EXPECT_EQ(body["itemId"], Menu::upper(code));
        EXPECT_EQ(body["deviceId"], "device-7");
    }
    // Bytes that are not UTF-8 are replaced, never sent raw or thrown on.
    redeem("BAD\xFF\xFEUTF8\xC3");
    // With exceptions switched off a body that cannot be parsed gives a discarded value, so the
    // next line reports a failure instead of the test throwing.
    const json body = json::parse(http->lastRequest()->body, nullptr, false);
    ASSERT_TRUE(body.is_object());
    EXPECT_EQ(body.size(), 2u);
    // Checks that the value starts with "BAD"; what the invalid bytes turn into is left open.
    EXPECT_EQ(body["itemId"].get<std::string>().rfind("BAD", 0), 0u);
}

TEST_F(UpgradesTest, ASuccessCreditsTheAnswersPipsSavesThemAndShowsThem) {
    Common::Data->Bank = 1000;
    Upgrades& u = open();
    redeem("QUIBLO500");
    answer(engine::FakeHttpClient::answer(200, R"({"status":"success","data":{"type":"pips","value":500}})"));
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(Common::Data->Bank, 1500);
    // The test does not call updateCounts(), so the panel must refresh its balance by itself.
    EXPECT_EQ(u.balance()->text(), "PIPS: 001500");
    // A newly built GameData reads the stored values, so it sees 1500 only if the credit was
    // written out.
    EXPECT_EQ(GameData().Bank, 1500) << "saved at once";
}

TEST_F(UpgradesTest, AnswersAndWhatTheyCredit) {
    // The status decides between success and failure, and the value only how much is credited.
    // "250" as text counts as 250, while a fraction, a negative, a number too large or another
    // type credits nothing yet still succeeds. Without a status the answer is a failure, but its
    // error message is still used.
    const struct {
        const char* body;
        bool success;
        int credit;
        std::string message;
    } cases[] = {
        {R"({"status":"success","data":{"type":"pips","value":"250"}})", true, 250, ""},
        {R"({"status":"success","data":{"type":"pips","value":12.5}})", true, 0, ""},
        {R"({"status":"success","data":{"type":"pips","value":-5}})", true, 0, ""},
        {R"({"status":"success","data":{"type":"pips","value":1e12}})", true, 0, ""},
        {R"({"status":"success","data":{"type":"pips","value":"lots"}})", true, 0, ""},
        {R"({"status":"success","data":{"type":"coins","value":500}})", true, 0, ""},
        {R"({"status":"success"})", true, 0, ""},
        {R"({"status":"error","error":{"errorMsg":"item expired"}})", false, 0, CodeRedemption::EXPIRED},
        {R"({"status":"error","error":{"errorMsg":"item already fulfilled"}})", false, 0,
         CodeRedemption::ALREADY_REDEEMED},
        {R"({"status":"error","error":{"errorMsg":"item not found"}})", false, 0, ""},
        {R"({"status":"error"})", false, 0, ""},
        {R"({"error":{"errorMsg":"item expired"}})", false, 0, CodeRedemption::EXPIRED},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        successes = 0;
        failures.clear();
        // Set back for each answer, so the final balance shows the credit of this one alone.
        Common::Data->Bank = 100;
        redeem("QUIBLO500");
        answer(engine::FakeHttpClient::answer(200, c.body));
        EXPECT_EQ(successes, c.success ? 1 : 0);
        EXPECT_EQ(failures, c.success ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(Common::Data->Bank, 100 + c.credit);
    }
}

TEST_F(UpgradesTest, AnythingButAWellFormedAnswerIsNoAnswer) {
    // Twenty objects nested in one another around the number 1: valid JSON, but deeper than an
    // answer may be.
    std::string deep;
    for (int i = 0; i < 20; ++i) deep += R"({"data":)";
    deep += "1" + std::string(20, '}');
    // The padding alone fills the size limit, so the whole body exceeds it. Its error would give
    // the EXPIRED message if read, so an empty message shows it was not.
    const std::string huge = R"({"status":"error","error":{"errorMsg":"item expired"},"pad":")" +
                             std::string(CodeRedemption::MAX_ANSWER_BYTES, 'x') + "\"}";
    // Broken text, JSON of the wrong shape and transport errors side by side. A field of the wrong
    // JSON type makes the whole answer void, unlike an unusable number in a well-formed one, which
    // is still a success.
    const std::vector<engine::HttpResponse> answers = {
        engine::FakeHttpClient::answer(200, "<html>Service Unavailable</html>"),
        engine::FakeHttpClient::answer(200, ""),
        engine::FakeHttpClient::answer(200, "[1, 2, 3]"),
        engine::FakeHttpClient::answer(200, deep),
        engine::FakeHttpClient::answer(200, huge),
        engine::FakeHttpClient::answer(200, R"({"status":1})"),
        engine::FakeHttpClient::answer(200, R"({"status":"success","data":"pips"})"),
        engine::FakeHttpClient::answer(200, R"({"status":"success","data":{"type":5,"value":500}})"),
        engine::FakeHttpClient::answer(200, R"({"status":"success","data":{"type":"pips","value":true}})"),
        engine::FakeHttpClient::answer(200, R"({"status":"success","data":{"type":"pips","value":[500]}})"),
        engine::FakeHttpClient::answer(200, R"({"status":"error","error":"item expired"})"),
        engine::FakeHttpClient::answer(200, R"({"status":"error","error":{"errorMsg":7}})"),
        engine::FakeHttpClient::failure(engine::HttpError::Refused),
        engine::FakeHttpClient::failure(engine::HttpError::Timeout),
        engine::FakeHttpClient::failure(engine::HttpError::TooLarge),
        engine::FakeHttpClient::failure(engine::HttpError::Tls),
        engine::FakeHttpClient::failure(engine::HttpError::Other),
    };
    open();
    Common::Data->Bank = 100;
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        failures.clear();
        redeem("QUIBLO500");
        answer(answers[i]);
        // Not reset in the loop, so a single success in an earlier round would show here as well.
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(failures, std::vector<std::string>{""});
    }
    EXPECT_EQ(Common::Data->Bank, 100);
}

TEST_F(UpgradesTest, AnHttpStatusIsOnlyLogged) {
    open();
    // Capturing starts before the request, so that a code logged while sending would be found too.
    engine::LogCapture log;
    redeem("QUIBLO500");
    answer(engine::FakeHttpClient::answer(410, R"({"status":"error","error":{"errorMsg":"item expired"}})"));
    // The body is read in spite of status 410: the player gets the message for an expired code,
    // not the default one.
    EXPECT_EQ(failures, std::vector<std::string>{CodeRedemption::EXPIRED});
    EXPECT_NE(log.text().find("redeem: the service answered status 410"), std::string::npos);
    EXPECT_EQ(log.text().find("QUIBLO500"), std::string::npos) << "the code itself is never logged";
}

TEST_F(UpgradesTest, APanelClosedMidRedemptionIsNeverCalledBackButKeepsThePips) {
    Common::Data->Bank = 100;
    open();
    redeem("QUIBLO500");
    const engine::RequestId id = http->lastRequest()->id;
    // The redemption's callbacks belong to the closed panel's owner, so they must not run from
    // here on; the credit goes to the player data and does not need the panel.
    panel.reset();  // the owner closes the shop
    ASSERT_TRUE(http->respond(id, engine::FakeHttpClient::answer(
                                      200, R"({"status":"success","data":{"type":"pips","value":500}})")));
    http->deliverCompletions();
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(Common::Data->Bank, 600) << "the service spent the code: the PIPs are the player's";
    // Read back through new data, which shows that the credit was also saved without a panel.
    EXPECT_EQ(GameData().Bank, 600);
}

TEST_F(UpgradesTest, ANewRedemptionReplacesThePendingOne) {
    Common::Data->Bank = 100;
    open();
    redeem("FIRSTCODE");
    const engine::RequestId first = http->lastRequest()->id;
    redeem("SECONDCODE");
    const engine::RequestId second = http->lastRequest()->id;
    ASSERT_NE(first, second);
    // Answered in reverse order, so the older success is handled last and would overwrite the
    // outcome if it were still reported.
    ASSERT_TRUE(http->respond(second, engine::FakeHttpClient::answer(
                                          200, R"({"status":"error","error":{"errorMsg":"item expired"}})")));
    ASSERT_TRUE(http->respond(first, engine::FakeHttpClient::answer(
                                         200, R"({"status":"success","data":{"type":"pips","value":50}})")));
    http->deliverCompletions();
    EXPECT_EQ(failures, std::vector<std::string>{CodeRedemption::EXPIRED}) << "only the newer one answers";
    EXPECT_EQ(successes, 0);
    // 100 + 50: replacing a redemption drops its callbacks but not its credit, as its code has
    // been used up.
    EXPECT_EQ(Common::Data->Bank, 150) << "the older one's PIPs still arrive";
}

}  // namespace
}  // namespace quiblo
