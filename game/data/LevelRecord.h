// One record of the built-in level table: everything that describes one layer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Constants.h"

namespace quiblo {

// A grid cell (x, y) from the layer's centre.
struct LevelCell {
    int x = 0;
    int y = 0;
    bool operator==(const LevelCell&) const = default;
    auto operator<=>(const LevelCell&) const = default;
};

// A fixed tile: [x, y, pips] or [x, y, pips, "rotating"]. pips 0 is a blank tile.
struct LevelTile {
    int x = 0;
    int y = 0;
    int pips = 1;
    bool rotating = false;
    bool operator==(const LevelTile&) const = default;
};

// The alert raised when a tutorial layer starts.
struct LevelAlert {
    std::string type = "tutorial";
    std::string header;
    std::string message;
    bool skipLayer = false;     // OK removes this layer and goes on
    bool allowSkipAll = false;  // also offers to skip the whole tutorial
};

// One step of a hand hint.
struct LevelHelperStep {
    enum class Kind {
        Tile,    // [x, y] (touch) or [x, y, ok] (invalidtouch)
        Pause,   // {delay, hide}
        Target,  // a named target of "point", e.g. "timer"
    };
    Kind kind = Kind::Tile;
    int x = 0;
    int y = 0;
    std::optional<bool> ok;
    double delay = 0;
    bool hide = false;
    std::string target;
};

// A hand hint shown when the layer starts: "touch", "invalidtouch" or "point".
struct LevelHelper {
    std::string type;
    std::vector<LevelHelperStep> data;
};

// One level record. Absent fields of the table take the defaults written here.
struct LevelRecord {
    // The largest layer the board lays out and draws: a size-16 square is 33 x 33
    // cells, the add-tiles walk (1000 spiral steps) ends in its last ring, and ten
    // such layers still build and draw in well under a second. The shipped table's
    // largest layer is size 8. The table refuses records beyond it.
    static constexpr int MAX_SIZE = 16;
    // Every cell a record names (holes, fixed tiles, bricks) lies within that
    // square: -MAX_CELL <= x, y <= MAX_CELL.
    static constexpr int MAX_CELL = MAX_SIZE;
    static constexpr bool cellInRange(int x, int y) {
        return x >= -MAX_CELL && x <= MAX_CELL && y >= -MAX_CELL && y <= MAX_CELL;
    }

    int trackIndex = 0;
    int group = 0;
    int level = 0;
    std::string groupName;  // "TUT" or "XMAS" in puzzle mode; empty for timed records
    int size = 0;
    int time = Constants::TIMERSTART;  // milliseconds; -1 = no timer; 0 counts as the default
    std::optional<int> moves;          // a value <= 0 means no move counter
    std::string music;
    int maxTiles = 1;
    int minTiles = 1;
    int color = 0;
    // Holes, kept as written: an entry without exactly two numbers makes no hole.
    // nullopt when the record has no list at all.
    std::optional<std::vector<std::vector<int>>> negTiles;
    std::vector<LevelTile> presetTiles;
    std::vector<LevelCell> brickTiles;
    double blankRate = 0;
    double rotatingRate = 0;
    double refillRate = 0;
    bool tutorial = false;
    std::vector<LevelTile> tutorialTiles;
    std::optional<LevelAlert> alert;
    std::vector<LevelHelper> helpers;
    std::optional<double> timerValue;  // tutorial: fraction of the timer shown as used
    int addtiles = 0;
    int addtime = 0;
    int collapse = 0;
    std::string powerupReminder;  // "addtiles", "addtime", "collapse" or empty

    // The countdown length in milliseconds: -1 for none; a missing or 0 time runs the default.
    int timerMillis() const { return time == 0 ? Constants::TIMERSTART : time; }
    bool hasMoveCounter() const { return moves.has_value() && *moves > 0; }
    // The holes of the record, malformed entries left out.
    std::vector<LevelCell> holeCells() const;
};

}  // namespace quiblo
