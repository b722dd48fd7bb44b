// The level list of the game's data: the table read at start-up, laid out in play order.
#pragma once

#include <string>
#include <vector>

#include "game/data/Level.h"
#include "game/data/LevelSequence.h"
#include "game/data/LevelTable.h"

namespace quiblo {

// The level-list part of GameData. Records are shared by reference with the
// layers built from them.
//
// Start-up builds the list once with the alert tutorial and again once the
// player's experiments are known, so a rebuild must not pull anything out
// from under a holder: entries live in stable storage (LevelSequence), a
// rebuild reuses the entry of every record still listed (same address, same
// Completed flag, new LevelIndex) and keeps the entries it drops alive with
// LevelIndex -1. levelsGeneration() changes at every rebuild, so a caller
// that keeps a position in the list can tell when it must look again.
class LevelList {
public:
    LevelList() = default;
    LevelList(const LevelList&) = delete;
    LevelList& operator=(const LevelList&) = delete;

    // The list of play: the chosen timed tutorial, groups 1 to 8, then groups 100 and 101.
    LevelSequence Levels;

    // Reads the level file. On failure logs one line naming the file and the
    // reason, and leaves the table and the list empty.
    bool loadLevelTable(const std::string& path);
    bool loadLevelTableText(std::string_view text, const std::string& name);

    // Builds Levels: the five inline tutorial records when inlineTutorial (the
    // player is in the "tutorial-inline" experiment), else the twelve alert records.
    void loadLevelData(bool inlineTutorial);

    // The first entry of group grp and level lvl, or nullptr.
    Level* getTimedLayer(int grp, int lvl);
    const Level* getTimedLayer(int grp, int lvl) const;
    // Every entry of group grp, in list order; empty when it has none.
    std::vector<Level*> getTimedGroup(int grp);

    // The entry at `index`, or nullptr past either end.
    Level* levelAt(int index);

    unsigned levelsGeneration() const { return Levels.generation(); }
    const LevelTable& levelTable() const { return table_; }
    const std::string& levelTableError() const { return tableError_; }

private:
    LevelTable table_;
    std::string tableError_;
};

}  // namespace quiblo
