// The exact-cover search behind the level solver.
#include "tools/solver/LayerSolver.h"

#include <algorithm>
#include <bit>
#include <map>
#include <set>

#include "engine/random/SeededRandom.h"
#include "game/objects/TileTemplates.h"

namespace quiblo::solver {

// Turns a layer into bit masks, one bit per non-brick tile, and looks for the smallest choice of
// disjoint masks that covers them all. The constructor numbers the tiles, lists the groups each
// one can start and files those groups under every tile they take; solve() then runs the recursive
// search() over this fixed data and turns the best path into a plan. analyseLevel() builds a new
// solver for each seed and tallies the results, after isAllFixed() has told it whether one seed is
// enough.
LayerSolver::LayerSolver(const std::vector<LayerCell>& cells, int minTile, int maxTile) {
    // The board finds one tile per cell, and a brick there counts as no tile:
    // a tile under a brick, or a second tile on a cell, can join no group.
    std::set<LevelCell> bricks;
    // Bricks are gathered in a pass of their own because a brick may come later in the list than a
    // tile on the same cell.
    for (const LayerCell& c : cells) {
        if (c.isBrick) {
            bricks.insert({c.x, c.y});
        }
    }
    std::map<LevelCell, int> index;
    for (const LayerCell& c : cells) {
        if (c.isBrick) {
            continue;
        }
        // A mask has 64 bits, so a 65th tile ends the set-up before any group is built; solve()
        // has to test tooLarge_ before it searches.
        if (tiles_.size() >= 64) {
            tooLarge_ = true;
            return;
        }
        const LevelCell at{c.x, c.y};
        if (!index.contains(at) && !bricks.contains(at)) {
            index[at] = static_cast<int>(tiles_.size());
        }
        tiles_.push_back(c);
    }
    // Shifting a 64-bit value by 64 is undefined, so a full layer gets its mask spelled out. Three
    // tiles give (1 << 3) - 1 = 0b111, and no tiles give 0, which search() takes as already
    // cleared.
    all_ = tiles_.size() == 64 ? ~0ULL : ((1ULL << tiles_.size()) - 1);

    std::set<uint64_t> seen;
    groupsOfTile_.assign(tiles_.size(), {});
    for (int i = 0; i < static_cast<int>(tiles_.size()); ++i) {
        const LayerCell& t = tiles_[static_cast<std::size_t>(i)];
        const auto own = index.find({t.x, t.y});
        if (own == index.end() || own->second != i) {
            continue;  // unreachable: the layer can never be emptied
        }
        std::vector<int> values;
        if (t.rotating) {
            for (int v = std::min(minTile, maxTile); v <= std::max(minTile, maxTile); ++v) {
                values.push_back(v);
            }
        } else {
            values.push_back(t.value);
        }
        for (int v : values) {
            std::vector<uint64_t> masks;
            if (v == 1) {
                masks.push_back(1ULL << i);
            }
            for (const auto& tmpl : TileTemplates::forValue(v)) {
                uint64_t mask = 1ULL << i;
                bool ok = true;
                for (const TileOffset& o : tmpl) {
                    // Every cell of the template must hold a tile that owns its cell, or the whole
                    // template is dropped for this start.
                    const auto it = index.find({t.x + o.dx, t.y + o.dy});
                    if (it == index.end()) {
                        ok = false;
                        break;
                    }
                    mask |= 1ULL << it->second;
                }
                if (ok) {
                    masks.push_back(mask);
                }
            }
            for (uint64_t m : masks) {
                // The same tiles reached from another start or value make the same mask, and only
                // the first is kept. If tiles 2 and 5 can each start the pair, both give 4 + 32 =
                // 36, and the stored start is 2.
                if (seen.insert(m).second) {
                    groups_.push_back({m, i, v});
                    largest_ = std::max(largest_, std::popcount(m));
                }
            }
        }
    }
    for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
        // m &= m - 1 drops the lowest set bit, so the loop visits just the tiles in the group:
        // 0b1010 gives 1, then 3.
        for (uint64_t m = groups_[static_cast<std::size_t>(g)].mask; m != 0; m &= m - 1) {
            groupsOfTile_[static_cast<std::size_t>(std::countr_zero(m))].push_back(g);
        }
    }
}

// Depth-first branch and bound. best is shared by all branches and only shrinks, while path holds
// the groups chosen on the way to this call and is restored after each try.
void LayerSolver::search(uint64_t remaining, int depth, int& best, std::vector<int>& path,
                         std::vector<int>& bestPath, long& nodes, long nodeLimit, bool& aborted) const {
    if (remaining == 0) {
        if (depth < best) {
            best = depth;
            bestPath = path;
        }
        return;
    }
    if (aborted || ++nodes > nodeLimit) {
        aborted = true;
        return;
    }
    const int left = std::popcount(remaining);
    // Even if each further group were of the largest size, this many more are needed, rounded up.
    // With 10 tiles left and a largest group of 4 that is (10 + 3) / 4 = 3, so at depth 2 the
    // branch is dropped once best is 5 or less.
    if (depth + (left + largest_ - 1) / largest_ >= best) {
        return;
    }
    // Branch on the tile with the fewest groups still possible: a tile with
    // none means this branch cannot clear the layer.
    int pick = -1;
    int fewest = 1 << 30;
    // Some group must take each remaining tile, so branching on the groups of a single tile misses
    // no clearing. A group is still possible when none of its bits lie outside remaining.
    for (uint64_t m = remaining; m != 0; m &= m - 1) {
        const int t = std::countr_zero(m);
        int n = 0;
        for (int g : groupsOfTile_[static_cast<std::size_t>(t)]) {
            if ((groups_[static_cast<std::size_t>(g)].mask & ~remaining) == 0) {
                ++n;
            }
        }
        if (n < fewest) {
            fewest = n;
            pick = t;
            // One option is already a forced move, so counting further tiles would not narrow the
            // branching; a tile with none is caught in a deeper call.
            if (n <= 1) {
                break;
            }
        }
    }
    if (fewest == 0) {
        return;
    }
    // Larger groups first: they reach short clearings sooner.
    std::vector<int> options;
    for (int g : groupsOfTile_[static_cast<std::size_t>(pick)]) {
        if ((groups_[static_cast<std::size_t>(g)].mask & ~remaining) == 0) {
            options.push_back(g);
        }
    }
    std::sort(options.begin(), options.end(), [&](int a, int b) {
        return std::popcount(groups_[static_cast<std::size_t>(a)].mask) >
               std::popcount(groups_[static_cast<std::size_t>(b)].mask);
    });
    for (int g : options) {
        path.push_back(g);
        search(remaining & ~groups_[static_cast<std::size_t>(g)].mask, depth + 1, best, path, bestPath, nodes,
               nodeLimit, aborted);
        path.pop_back();
        if (aborted) {
            return;
        }
    }
}

SolveResult LayerSolver::solve(int maxGroups, long nodeLimit) const {
    SolveResult r;
    if (tooLarge_) {
        r.complete = false;
        return r;
    }
    // One above the limit stands for "nothing found": with maxGroups 12, search() accepts only
    // depths below 13.
    int best = maxGroups + 1;
    std::vector<int> path;
    std::vector<int> bestPath;
    bool aborted = false;
    search(all_, 0, best, path, bestPath, r.nodes, nodeLimit, aborted);
    r.solved = best <= maxGroups;
    // A clearing found before the nodes ran out settles whether the limit can be met, so it counts
    // as complete, though groups may then be more than the true fewest.
    r.complete = !aborted || r.solved;
    if (r.solved) {
        r.groups = best;
        for (int g : bestPath) {
            const Move& m = groups_[static_cast<std::size_t>(g)];
            SolverGroup sg{m.start, m.value, {}};
            for (uint64_t b = m.mask; b != 0; b &= b - 1) {
                sg.members.push_back(std::countr_zero(b));
            }
            r.plan.push_back(std::move(sg));
        }
    }
    return r;
}

bool isAllFixed(const LevelRecord& record) {
    if (record.tutorial) {
        return true;
    }
    const LayerParams p = LayerCells::paramsOf(record);
    // With one value, no blanks and no rotation every draw gives the same tile.
    if (p.maxTile == p.minTile && p.blankRate <= 0 && p.rotatingRate <= 0) {
        return true;
    }
    // Otherwise the layer is fixed only when no cell is left to the random fill.
    class Counting : public engine::RandomSource {
    public:
        double next() override {
            ++draws;
            return 0;
        }
        int draws = 0;
    } counting;
    // The layer itself is thrown away; only the number of draws it asked for matters.
    LayerCells::generate(record, 0, counting);
    return counting.draws == 0;
}

LevelReport analyseLevel(const LevelRecord& record, const std::string& name, int seeds, uint64_t firstSeed,
                         long nodeLimit) {
    LevelReport report;
    report.name = name;
    report.budget = record.moves.value_or(0);
    report.allFixed = isAllFixed(record);
    report.seeds = report.allFixed ? 1 : seeds;
    const LayerParams p = LayerCells::paramsOf(record);
    for (int i = 0; i < report.seeds; ++i) {
        engine::SeededRandom random(firstSeed + static_cast<uint64_t>(i));
        const auto cells = LayerCells::generate(record, 0, random);
        const LayerSolver solver(cells, p.minTile, p.maxTile);
        const SolveResult r = solver.solve(report.budget, nodeLimit);
        if (r.solved) {
            ++report.clearable;
            // minGroups starts at -1, so the first result must replace it instead of being
            // compared with it. Results of 7, 5 and 9 leave a minimum of 5 and a maximum of 9.
            report.minGroups = report.minGroups < 0 ? r.groups : std::min(report.minGroups, r.groups);
            report.maxGroups = std::max(report.maxGroups, r.groups);
        } else if (!r.complete) {
            // A seed that is neither solved nor undecided has been searched to the end without a
            // clearing, and enters neither count.
            ++report.undecided;
        }
    }
    return report;
}

}  // namespace quiblo::solver
