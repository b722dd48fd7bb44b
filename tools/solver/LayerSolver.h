// Finds the fewest groups that clear a layer, by the rules of play, for level design and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/LevelRecord.h"
#include "game/objects/LayerCells.h"

namespace quiblo::solver {

// One group the player can clear: the first tile, the value it starts with and the tiles it takes.
struct SolverGroup {
    int start = 0;  // index into the solved tiles
    int value = 1;
    std::vector<int> members;  // indices, the start tile included
};

struct SolveResult {
    bool solved = false;     // cleared within the limit of groups asked for
    bool complete = true;    // false when the node budget ran out before an answer was certain
    int groups = 0;          // groups of the best clearing found
    std::vector<SolverGroup> plan;
    long nodes = 0;
};

// Without boosts and refills a tile never moves, so a group can be cleared
// whenever all of its tiles are still there, in any order: clearing a layer is
// choosing disjoint groups that together take every tile but the bricks.
// A rotating tile changes value while the player waits, so as a first tile it may
// take any value from minTile to maxTile.
class LayerSolver {
public:
    // The tiles of one layer. Up to 64 non-brick tiles.
    LayerSolver(const std::vector<LayerCell>& cells, int minTile, int maxTile);

    bool tooLarge() const { return tooLarge_; }
    int tileCount() const { return static_cast<int>(tiles_.size()); }
    const std::vector<LayerCell>& tiles() const { return tiles_; }
    // Every group the layer allows at the start, one entry per distinct set of tiles.
    int groupCount() const { return static_cast<int>(groups_.size()); }

    // The fewest groups that clear the layer, searching only clearings of at most
    // maxGroups groups and giving up after nodeLimit search nodes.
    SolveResult solve(int maxGroups, long nodeLimit = 5'000'000) const;

private:
    struct Move {
        uint64_t mask;
        int start;
        int value;
    };

    void search(uint64_t remaining, int depth, int& best, std::vector<int>& path, std::vector<int>& bestPath,
                long& nodes, long nodeLimit, bool& aborted) const;

    std::vector<LayerCell> tiles_;
    std::vector<Move> groups_;
    std::vector<std::vector<int>> groupsOfTile_;  // groups that take each tile
    uint64_t all_ = 0;
    int largest_ = 1;
    bool tooLarge_ = false;
};

// What the design check says about one puzzle level.
struct LevelReport {
    std::string name;
    int budget = 0;           // the level's moves
    bool allFixed = false;    // no random draw can change the layer
    int seeds = 0;            // layers generated (1 when all fixed)
    int clearable = 0;        // of those, clearable within the budget
    int undecided = 0;        // of those, the search ran out of nodes
    int minGroups = -1;       // fewest groups (all fixed), or the fewest over the seeds
    int maxGroups = -1;       // the most groups a clearable seed needed
    double share() const { return seeds > 0 ? static_cast<double>(clearable) / seeds : 0; }
};

// Whether the layer a record builds is the same for every random source.
bool isAllFixed(const LevelRecord& record);

// Clearing within the budget: every group that leaves tiles costs a move and
// the game ends when the moves run out, so the groups, the last one included,
// must not outnumber the moves.
LevelReport analyseLevel(const LevelRecord& record, const std::string& name, int seeds, uint64_t firstSeed = 1,
                         long nodeLimit = 2'000'000);

}  // namespace quiblo::solver
