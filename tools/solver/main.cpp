// quiblo_solver: checks that the puzzle levels can be cleared within their move budgets.
//
//   quiblo_solver [--levels FILE] [--seeds N] [--level G-L] [--plan]
//       reports every level of groups 100 and 101 (or the one named);
//       exits 1 when a level whose layer is all fixed cannot be cleared.
//   quiblo_solver --batch [--seeds N]
//       reads one level record (JSON) per line and answers one JSON line each.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/random/SeededRandom.h"
#include "game/data/LevelList.h"
#include "tools/solver/LayerSolver.h"

using namespace quiblo;
using namespace quiblo::solver;

namespace {

void printReport(const LevelReport& r) {
    if (r.allFixed) {
        std::printf("%-7s moves %2d  fixed   %s  fewest groups %s\n", r.name.c_str(), r.budget,
                    r.clearable ? "clearable  " : (r.undecided ? "UNDECIDED  " : "NOT CLEARABLE"),
                    r.minGroups >= 0 ? std::to_string(r.minGroups).c_str() : "-");
    } else {
        std::printf("%-7s moves %2d  random  %3d/%d clearable (%5.1f%%)%s  groups %s..%s\n", r.name.c_str(), r.budget,
                    r.clearable, r.seeds, 100.0 * r.share(),
                    r.undecided ? (" " + std::to_string(r.undecided) + " undecided").c_str() : "",
                    r.minGroups >= 0 ? std::to_string(r.minGroups).c_str() : "-",
                    r.maxGroups >= 0 ? std::to_string(r.maxGroups).c_str() : "-");
    }
}

void printPlan(const LevelRecord& record) {
    engine::SeededRandom random(1);
    const auto p = LayerCells::paramsOf(record);
    const auto cells = LayerCells::generate(record, 0, random);
    const LayerSolver solver(cells, p.minTile, p.maxTile);
    const auto r = solver.solve(record.moves.value_or(0));
    if (!r.solved) {
        std::printf("  no clearing within %d groups\n", record.moves.value_or(0));
        return;
    }
    for (const auto& g : r.plan) {
        const auto& s = solver.tiles()[static_cast<std::size_t>(g.start)];
        std::printf("  start (%d,%d) as %d:", s.x, s.y, g.value);
        for (int m : g.members) {
            const auto& t = solver.tiles()[static_cast<std::size_t>(m)];
            std::printf(" (%d,%d)", t.x, t.y);
        }
        std::printf("\n");
    }
}

int runBatch(int seeds) {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) {
            continue;
        }
        nlohmann::json out;
        const auto record = LevelTable::parseRecord(line);
        if (!record) {
            out["error"] = "bad record";
        } else {
            const LevelReport r = analyseLevel(*record, "", seeds);
            out = {{"fixed", r.allFixed}, {"seeds", r.seeds},       {"clearable", r.clearable},
                   {"undecided", r.undecided}, {"min", r.minGroups}, {"max", r.maxGroups},
                   {"budget", r.budget},       {"share", r.share()}};
        }
        std::cout << out.dump() << std::endl;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file = std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/" + LevelTable::FILE_NAME;
    int seeds = 200;
    std::string only;
    bool plan = false;
    bool batch = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--levels" && i + 1 < argc) {
            file = argv[++i];
        } else if (a == "--seeds" && i + 1 < argc) {
            seeds = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--level" && i + 1 < argc) {
            only = argv[++i];
        } else if (a == "--plan") {
            plan = true;
        } else if (a == "--batch") {
            batch = true;
        } else {
            std::fprintf(stderr, "usage: quiblo_solver [--levels FILE] [--seeds N] [--level G-L] [--plan] | --batch\n");
            return 2;
        }
    }
    if (batch) {
        return runBatch(seeds);
    }
    LevelList list;
    if (!list.loadLevelTable(file)) {
        std::fprintf(stderr, "%s\n", list.levelTableError().c_str());
        return 2;
    }
    list.loadLevelData(false);
    int failures = 0;
    for (const Level& l : list.Levels) {
        if (l.GroupIndex < 100 || (!only.empty() && l.LevelName != only)) {
            continue;
        }
        if (!l.LevelData->hasMoveCounter()) {
            std::printf("%-7s no move budget\n", l.LevelName.c_str());
            continue;
        }
        if (l.LevelData->tutorial && l.LevelData->addtime > 0) {
            // The lesson of this layer is the add-moves boost: count the moves it hands out.
            LevelRecord withBoost = *l.LevelData;
            withBoost.moves = *withBoost.moves + withBoost.addtime;
            const LevelReport r = analyseLevel(withBoost, l.LevelName, seeds);
            printReport(r);
            std::printf("        (with the %d add-moves boost%s the lesson hands out)\n", withBoost.addtime,
                        withBoost.addtime == 1 ? "" : "s");
            failures += r.allFixed && !r.clearable ? 1 : 0;
            continue;
        }
        const LevelReport r = analyseLevel(*l.LevelData, l.LevelName, seeds);
        printReport(r);
        if (plan) {
            printPlan(*l.LevelData);
        }
        if (r.allFixed && !r.clearable) {
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
