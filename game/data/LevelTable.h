// The built-in level table: the record lists read from the game's level file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/LevelRecord.h"

namespace quiblo {

using LevelRecordPtr = std::shared_ptr<const LevelRecord>;

// The five record lists of the table. Reading never throws: a file that cannot be
// read or parsed leaves the table empty and says why; a malformed record is
// skipped with one log line; a malformed field takes its default.
class LevelTable {
public:
    static inline const std::string FILE_NAME = "levels.json";
    // Where the table ships: the asset tree beside the executable.
    static std::string defaultPath(const std::string& installDirectory) {
        return installDirectory + "/mobile-assets/" + FILE_NAME;
    }

    std::vector<LevelRecordPtr> alertTutorial;   // group 0, twelve records with alerts
    std::vector<LevelRecordPtr> inlineTutorial;  // group 0, five records with hand hints
    std::vector<LevelRecordPtr> timed;           // groups 1 to 8
    std::vector<LevelRecordPtr> puzzle;          // group 100 then group 101

    // Reads the file. On failure the table is empty and `error` names the file and the reason.
    bool loadFile(const std::string& path, std::string& error);
    // Reads JSON text; `name` is used in messages.
    bool loadText(std::string_view text, const std::string& name, std::string& error);

    bool empty() const;
    void clear();

    // One record from a JSON object (as in the file), defaults for what is absent.
    // nullopt when the object lacks trackIndex, group, level or is not an object.
    static std::optional<LevelRecord> parseRecord(std::string_view jsonText);
};

}  // namespace quiblo
