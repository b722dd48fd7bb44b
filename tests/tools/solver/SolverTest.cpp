// The solver on small known layers, and every puzzle level of the shipped table within its budget.
#include <gtest/gtest.h>

#include "game/data/LevelList.h"
#include "tools/solver/LayerSolver.h"

namespace quiblo::solver {
namespace {

// A layer from rows of text, y from -s down, x from -s: digits are tiles,
// '#' a brick, 'r' a rotating 1-PIP tile, '.' nothing.
std::vector<LayerCell> layer(const std::vector<std::string>& rows) {
    // Cells come out row by row. With three rows s is 1, so the first character lands on (-1, -1)
    // and the middle one on (0, 0). Rows should be as long as there are rows, because x is shifted
    // by the same s. A '0' is a blank tile and does make a cell, unlike '.'.
    std::vector<LayerCell> cells;
    const int s = static_cast<int>(rows.size()) / 2;
    for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
        for (int i = 0; i < static_cast<int>(rows[static_cast<std::size_t>(j)].size()); ++i) {
            const char ch = rows[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
            const int x = i - s;
            const int y = j - s;
            if (ch >= '0' && ch <= '9') {
                cells.push_back({x, y, ch - '0', false, false, false});
            } else if (ch == '#') {
                cells.push_back({x, y, 0, true, false, false});
            } else if (ch == 'r') {
                cells.push_back({x, y, 1, false, true, false});
            }
        }
    }
    return cells;
}

TEST(LayerSolver, FewestGroupsOfSmallLayers) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int fewest;  // -1: cannot be cleared
    };
    // The first tile of a group has value n and takes n tiles, itself included. Nine ones thus
    // need nine groups, while a nine in the middle takes all nine tiles in one. In ".20" the two
    // takes itself and the blank; in "2.2" no tile lies next to another, so no two can find its
    // second member.
    const Case cases[] = {
        {"ones clear alone", {"111", "111", "111"}, 9},
        {"one nine takes the block", {"111", "191", "111"}, 1},
        {"a blank needs a group", {"...", ".20", "..."}, 1},
        {"a lone blank is stuck", {"...", ".0.", "..."}, -1},
        {"a two without a neighbour is stuck", {"2.2", "...", "2.2"}, -1},
        {"bricks need no clearing but block templates", {"...", "#2#", "..."}, -1},
        {"three in a corner", {"...", ".31", ".1."}, 1},
        {"the first tile's value counts, not the members'", {"...", "232", "..."}, 1},
        {"a rotating tile can wait for its value", {"111", "1r1", "111"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LayerSolver solver(layer(c.rows), 1, 9);
        // Twenty moves are more than the nine that the longest case needs, so an unsolved layer
        // here is stuck and not merely short of moves.
        const SolveResult r = solver.solve(20);
        EXPECT_TRUE(r.complete);
        EXPECT_EQ(r.solved, c.fewest >= 0);
        if (c.fewest >= 0) {
            EXPECT_EQ(r.groups, c.fewest);
            // The plan takes every tile exactly once.
            std::vector<int> taken(static_cast<std::size_t>(solver.tileCount()), 0);
            // Members are indices into the solver's tiles. A tile left out stays at 0 and one
            // taken twice reaches 2, so the check for 1 catches both.
            for (const auto& g : r.plan) {
                for (int m : g.members) {
                    ++taken[static_cast<std::size_t>(m)];
                }
            }
            for (int t : taken) {
                EXPECT_EQ(t, 1);
            }
        }
    }
}

// Each of the two twos takes itself and a neighbouring one, which uses four of the nine tiles. The
// five ones left go singly: 2 + 5 = 7.
TEST(LayerSolver, TheBudgetCountsEveryGroupTheLastIncluded) {
    // Seven groups clear this layer: with seven moves it is clearable, with six it is not.
    const auto cells = layer({"112", "111", "211"});
    EXPECT_TRUE(LayerSolver(cells, 1, 1).solve(7).solved);
    EXPECT_FALSE(LayerSolver(cells, 1, 1).solve(6).solved);
}

TEST(LevelDesign, EveryFixedPuzzleLevelIsClearableWithinItsMoves) {
    LevelList list;
    ASSERT_TRUE(list.loadLevelTable(std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/levels.json"));
    list.loadLevelData(false);
    int fixed = 0;
    for (const Level* l : list.getTimedGroup(101)) {
        if (!isAllFixed(*l->LevelData)) {
            continue;
        }
        ++fixed;
        // A level with nothing random is the same for every seed, so one seed decides it and
        // clearable can only be 0 or 1.
        const LevelReport r = analyseLevel(*l->LevelData, l->LevelName, 1);
        EXPECT_EQ(r.clearable, 1) << l->LevelName << " within " << r.budget << " moves";
        EXPECT_EQ(r.undecided, 0) << l->LevelName;
    }
    // 0, 12, 13, 14, 15, 18, 19, 20, 21 and 22 leave nothing to chance.
    EXPECT_EQ(fixed, 10);
}

TEST(LevelDesign, RandomPuzzleLevelsAreClearableForSampledSeeds) {
    LevelList list;
    ASSERT_TRUE(list.loadLevelTable(std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/levels.json"));
    list.loadLevelData(false);
    for (const Level* l : list.getTimedGroup(101)) {
        if (isAllFixed(*l->LevelData)) {
            continue;
        }
        // Tries twenty seeds per level, and every one of them must be clearable. This is a sample
        // and no proof for other seeds.
        const LevelReport r = analyseLevel(*l->LevelData, l->LevelName, 20);
        EXPECT_EQ(r.clearable, r.seeds) << l->LevelName;
    }
}

}  // namespace
}  // namespace quiblo::solver
