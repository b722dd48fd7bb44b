// The level list of the game's data: the table read at start-up, laid out in play order.
#pragma once

#include <string>
#include <vector>

#include "game/data/Level.h"
#include "game/data/LevelTable.h"

namespace quiblo {

// The level-list part of GameData. The list is built once per launch; records are
// shared by reference with the layers that are built from them.
class LevelList {
public:
    // The list of play: the chosen timed tutorial, groups 1 to 8, then groups 100 and 101.
    std::vector<Level> Levels;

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

    const LevelTable& levelTable() const { return table_; }
    const std::string& levelTableError() const { return tableError_; }

private:
    LevelTable table_;
    std::string tableError_;
};

}  // namespace quiblo
