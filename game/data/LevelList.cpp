// Building the level list from the table and looking levels up.
#include "game/data/LevelList.h"

#include <map>

#include "engine/core/Log.h"

namespace quiblo {

bool LevelList::loadLevelTable(const std::string& path) {
    // Emptying the list before the read means a failed load cannot leave entries of the old table
    // in play. Nothing is listed again until loadLevelData runs, so a successful load must be
    // followed by it.
    Levels.clear();
    tableError_.clear();
    if (!table_.loadFile(path, tableError_)) {
        engine::log(tableError_);
        return false;
    }
    return true;
}

bool LevelList::loadLevelTableText(std::string_view text, const std::string& name) {
    Levels.clear();
    tableError_.clear();
    if (!table_.loadText(text, name, tableError_)) {
        engine::log(tableError_);
        return false;
    }
    return true;
}

void LevelList::loadLevelData(bool inlineTutorial) {
    // This is a copy, so the inserts below leave the table untouched. Their order sets LevelIndex:
    // the first timed level gets 5 after the five inline records, but 12 after the twelve alert
    // ones.
    std::vector<LevelRecordPtr> records = inlineTutorial ? table_.inlineTutorial : table_.alertTutorial;
    records.insert(records.end(), table_.timed.begin(), table_.timed.end());
    records.insert(records.end(), table_.puzzle.begin(), table_.puzzle.end());

    // A record listed before keeps its entry; a new entry takes the Completed flag
    // of the entry of the same name it replaces (the saved flags go by name).
    std::map<std::string, bool> completedByName;
    for (const Level& l : Levels) completedByName[l.LevelName] = l.Completed;

    std::vector<Level*> entries;
    entries.reserve(records.size());
    for (const LevelRecordPtr& rec : records) {
        // The search also covers entries dropped by earlier rebuilds, so switching the tutorial
        // back and forth returns the same Level objects with their own Completed flags.
        if (Level* kept = Levels.entryFor(rec.get())) {
            entries.push_back(kept);
            continue;
        }
        Level l;
        l.LevelName = std::to_string(rec->group) + "-" + std::to_string(rec->level);
        l.GroupIndex = rec->group;
        l.GroupLevelIndex = rec->level;
        l.LevelData = rec;
        l.Music = rec->music;
        if (auto it = completedByName.find(l.LevelName); it != completedByName.end()) l.Completed = it->second;
        // make stores the entry without listing it, so the current order stays intact until relist
        // swaps in the whole new one and numbers it.
        entries.push_back(&Levels.make(std::move(l)));
    }
    Levels.relist(entries);
}

Level* LevelList::getTimedLayer(int grp, int lvl) {
    for (Level& l : Levels) {
        if (l.GroupIndex == grp && l.GroupLevelIndex == lvl) {
            return &l;
        }
    }
    return nullptr;
}

const Level* LevelList::getTimedLayer(int grp, int lvl) const {
    // Casting const away is sound here because the other overload only reads the list.
    return const_cast<LevelList*>(this)->getTimedLayer(grp, lvl);
}

std::vector<Level*> LevelList::getTimedGroup(int grp) {
    std::vector<Level*> group;
    for (Level& l : Levels) {
        if (l.GroupIndex == grp) {
            group.push_back(&l);
        }
    }
    return group;
}

Level* LevelList::levelAt(int index) {
    // The sign is tested before the cast, since -1 would turn into a huge unsigned index. A
    // dropped entry's LevelIndex of -1 therefore yields nullptr.
    if (index < 0 || index >= static_cast<int>(Levels.size())) {
        return nullptr;
    }
    return &Levels[static_cast<std::size_t>(index)];
}

}  // namespace quiblo
