// Scoring: the plain sum, the same-value bonus, and real clears reporting through "score".
#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;
using testing::layerFromText;

TEST(GroupScore, Examples) {
    struct Case {
        int selected;
        std::vector<int> scores;  // every member, the selected tile last
        int same;
        int expected;
    };
    const std::vector<Case> cases = {
        {1, {1}, 0, 1},
        {2, {1, 2}, 0, 3},                         // "1-PIP + 2-PIP = 3 PIPS Scored"
        {2, {2, 2}, 1, 8},                         // "... x2 PIP Bonus = 8 PIPS Scored!!"
        {3, {1, 3, 3}, 1, 13},                     // sum 7, bonus 3 x 1 x 2
        {3, {3, 3, 3}, 2, 27},                     // sum 9, bonus 3 x 2 x 3
        {9, {9, 9, 9, 9, 9, 9, 9, 9, 9}, 8, 729},  // n tiles of value n: n cubed
        {4, {2, 4, 0, 4}, 1, 18},                  // a blank member adds nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Gameboard::groupScore(c.selected, c.scores, c.same, 0), c.expected) << c.selected;
    }
    EXPECT_EQ(Gameboard::groupScore(2, {2, 2}, 1, 1), 16);  // a combo weight doubles it
}

using ScoringTest = BoardTest;

TEST_F(ScoringTest, ClearsReportTheirScore) {
    struct Case {
        const char* name;
        std::vector<std::string> layer;
        std::vector<std::pair<int, int>> taps;  // the selected tile first
        int score;
    };
    const std::vector<Case> cases = {
        {"3 with a 3 and a 1", {"3 3 1"}, {{0, 0}, {-1, 0}, {1, 0}}, 13},
        {"3 with two 3s", {"3 3 3"}, {{0, 0}, {-1, 0}, {1, 0}}, 27},
        {"9 with eight 9s", {"9 9 9", "9 9 9", "9 9 9"},
         {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}, 729},
        {"4 with 0, 4 and 2", {". 0 .", "4 4 2", ". . ."}, {{0, 0}, {0, -1}, {-1, 0}, {1, 0}}, 18},
        {"2 with a 1", {"1 2"}, {{0, 0}, {-1, 0}}, 3},
    };
    for (const auto& c : cases) {
        makeBoard({layerFromText(c.layer)});
        for (auto [x, y] : c.taps) tap(x, y);
        ASSERT_FALSE(events.empty()) << c.name;
        EXPECT_EQ(events.front(), "score " + std::to_string(c.score)) << c.name;
    }
}

TEST_F(ScoringTest, ScoreTileWithRecordReportsItAlone) {
    makeBoard({layerFromText({"7"})});
    TileObject& t = tileAt(0, 0);
    EXPECT_EQ(board->scoreTile(t, false), 7);
    EXPECT_TRUE(events.empty());
    t.tileBonus = 2;
    EXPECT_EQ(board->scoreTile(t), 21);
    EXPECT_EQ(events, (std::vector<std::string>{"score 21"}));
}

}  // namespace
}  // namespace quiblo
