// quiblo_solver: checks that the puzzle levels can be cleared within their move budgets.
//
//   quiblo_solver [--levels FILE] [--seeds N] [--level G-L] [--plan]
//       reports every level of groups 100 and 101 (or the one named) of the
//       runtime tree's table (or FILE); exits 1 when a level whose layer is all
//       fixed cannot be cleared, 2 when the table is missing or unreadable or
//       holds no puzzle level to check.
//   quiblo_solver --batch [--seeds N]
//       reads one level record (JSON) per line and answers one JSON line each.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/random/SeededRandom.h"
#include "game/data/LevelList.h"
#include "tools/solver/LayerSolver.h"
#include "tools/toolkit/RuntimeTree.h"
#include "tools/toolkit/ToolOptions.h"

using namespace quiblo;
using namespace quiblo::solver;

namespace {

// Runs the solver from the command line, over the puzzle levels of a table or over records read
// from standard input. main() checks the options first, then either hands over to runBatch() or
// finds and loads the table and passes each matching level to analyseLevel(). The reports go out
// through printReport(), with printPlan() solving a level once more when its moves are wanted.
// Both ways share the seed count, and only the table way turns results into the exit status.
void printReport(const LevelReport& r) {
    // A fixed layer is analysed with one seed, so clearable and undecided are 0 or 1 here and
    // serve as yes or no.
    if (r.allFixed) {
        std::printf("%-7s moves %2d  fixed   %s  fewest groups %s\n", r.name.c_str(), r.budget,
                    r.clearable ? "clearable  " : (r.undecided ? "UNDECIDED  " : "NOT CLEARABLE"),
                    r.minGroups >= 0 ? std::to_string(r.minGroups).c_str() : "-");
    } else {
        // The strings built in the arguments live until printf returns, so their c_str() pointers
        // stay valid for the call.
        std::printf("%-7s moves %2d  random  %3d/%d clearable (%5.1f%%)%s  groups %s..%s\n", r.name.c_str(), r.budget,
                    r.clearable, r.seeds, 100.0 * r.share(),
                    r.undecided ? (" " + std::to_string(r.undecided) + " undecided").c_str() : "",
                    r.minGroups >= 0 ? std::to_string(r.minGroups).c_str() : "-",
                    r.maxGroups >= 0 ? std::to_string(r.maxGroups).c_str() : "-");
    }
}

// The report keeps counts and no plan, so the layer is built and solved again. Seed 1 is also the
// first seed analyseLevel() uses by default, so a random level shows the plan of its first layer.
// The node limit here is solve()'s own default of 5,000,000, above the 2,000,000 of the report.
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
        // Plan indices count the solver's tiles, which leave out the bricks, so they must be
        // looked up in tiles() and not in cells.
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
        // An empty line gets no answer, so a caller matching answers to records must not count it.
        if (line.empty()) {
            continue;
        }
        nlohmann::json out;
        const auto record = LevelTable::parseRecord(line);
        if (!record) {
            // A record that does not parse gets an error object in its place, and the loop goes
            // on, which keeps the answers in step with the input.
            out["error"] = "bad record";
        } else {
            const LevelReport r = analyseLevel(*record, "", seeds);
            out = {{"fixed", r.allFixed}, {"seeds", r.seeds},       {"clearable", r.clearable},
                   {"undecided", r.undecided}, {"min", r.minGroups}, {"max", r.maxGroups},
                   {"budget", r.budget},       {"share", r.share()}};
        }
        // std::endl flushes each answer, so a program that sends one record and waits for the
        // reply is not left hanging on a full buffer.
        std::cout << out.dump() << std::endl;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage =
        "usage: quiblo_solver [--levels FILE] [--seeds N] [--level G-L] [--plan] | --batch [--seeds N]\n"
        "  the table is the runtime tree's mobile-assets/levels.json unless --levels names one;\n"
        "  every option takes its value as --name V or --name=V\n";
    const tools::ToolOptions options(argc, argv, {"--levels", "--seeds", "--level"}, {"--plan", "--batch", "--help"});
    if (!options.ok()) {
        std::fprintf(stderr, "quiblo_solver: %s\n%s", options.error().c_str(), usage);
        return 2;
    }
    if (options.has("--help")) {
        std::fputs(usage, stdout);
        return 0;
    }
    bool bad = false;
    // Clamping happens on the long long, before the cast, so a huge number cannot overflow int: 0
    // becomes 1 and 5000000 becomes 1000000. An unreadable number also falls back to 200 here,
    // which is why bad is tested before seeds is used.
    const int seeds = static_cast<int>(std::clamp<long long>(options.integer("--seeds", bad).value_or(200), 1, 1000000));
    if (bad) {
        std::fprintf(stderr, "quiblo_solver: --seeds wants a whole number\n%s", usage);
        return 2;
    }
    const std::string only = options.value("--level").value_or("");
    const bool plan = options.has("--plan");
    // Batch mode leaves before the table is looked for, so it runs without one.
    if (options.has("--batch")) {
        return runBatch(seeds);
    }

    const auto given = options.value("--levels");
    const std::filesystem::path file =
        tools::RuntimeTree::levelTable(given, tools::RuntimeTree::executableDirectory(argv[0]));
    if (const std::string missing = tools::RuntimeTree::missingLevelTable(file, given.has_value()); !missing.empty()) {
        std::fprintf(stderr, "quiblo_solver: %s\n", missing.c_str());
        return 2;
    }
    std::printf("level table: %s\n", file.string().c_str());
    LevelList list;
    if (!list.loadLevelTable(file.string())) {
        return 2;  // the table's own line has said which file and why
    }
    list.loadLevelData(false);
    int failures = 0;
    int checked = 0;
    for (const Level& l : list.Levels) {
        if (l.GroupIndex < 100 || (!only.empty() && l.LevelName != only)) {
            continue;
        }
        // Counted before the move budget is tested, so a named level without a budget is not
        // reported as absent at the end.
        ++checked;
        if (!l.LevelData->hasMoveCounter()) {
            std::printf("%-7s no move budget\n", l.LevelName.c_str());
            continue;
        }
        if (l.LevelData->tutorial && l.LevelData->addtime > 0) {
            // The lesson of this layer is the add-moves boost: count the moves it hands out.
            LevelRecord withBoost = *l.LevelData;
            // The boost is added to a copy, leaving the table's record as it was: 10 moves and a
            // boost of 5 are checked as 15. Since tutorial records count as all fixed, one seed is
            // analysed.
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
        // Only a fixed layer can fail the run; a random level with a low share is just reported. A
        // fixed level left undecided has clearable 0 too, so it counts as a failure.
        if (r.allFixed && !r.clearable) {
            ++failures;
        }
    }
    if (checked == 0) {
        // Nothing checked is no proof that anything is clearable.
        if (only.empty()) {
            std::fprintf(stderr, "quiblo_solver: %s has no puzzle levels (groups 100 and 101)\n", file.string().c_str());
        } else {
            std::fprintf(stderr, "quiblo_solver: %s has no puzzle level %s\n", file.string().c_str(), only.c_str());
        }
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
