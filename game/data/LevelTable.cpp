// Reading the level file into typed records, defensively.
#include "game/data/LevelTable.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Json.h"

namespace quiblo {

namespace {

using nlohmann::json;

// The real table is a few hundred kilobytes; anything far larger is not ours.
constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

// Reports a field that is present but of the wrong kind, once per field.
class FieldReader {
public:
    // Only a reference to the object is kept, so the JSON value has to outlive the reader. The
    // label is moved into the reader and prefixes each line it logs.
    FieldReader(const json& object, std::string where) : o_(object), where_(std::move(where)) {}

    // A null counts as absent. A field such as "moves": null therefore takes its default without a
    // log line, unlike a field of the wrong kind.
    bool has(const char* key) const { return o_.contains(key) && !o_.at(key).is_null(); }

    // A float is accepted when it holds a whole number: 3.0 gives 3, while 3.5 is logged and gives
    // nullopt. Absent and malformed fields both end as nullopt, so the caller's value_or supplies
    // the default in either case and only the log tells them apart.
    std::optional<int> integer(const char* key) const {
        if (!has(key)) {
            return std::nullopt;
        }
        const json& v = o_.at(key);
        if (v.is_number_integer() || v.is_number_unsigned()) {
            const auto n = v.get<long long>();
            if (n >= -1000000000LL && n <= 1000000000LL) {
                return static_cast<int>(n);
            }
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            // The bound of 1e9 is tested before the cast because converting a double that does not
            // fit an int is undefined behaviour.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 1e9) {
                return static_cast<int>(d);
            }
        }
        bad(key);
        return std::nullopt;
    }

    // Integers pass as well, so a rate written as 1 is read as 1.0.
    std::optional<double> real(const char* key) const {
        if (!has(key)) {
            return std::nullopt;
        }
        const json& v = o_.at(key);
        if (v.is_number() && std::isfinite(v.get<double>())) {
            return v.get<double>();
        }
        bad(key);
        return std::nullopt;
    }

    // Only a JSON true or false counts. A 1 or the string "true" is logged and leaves the caller's
    // default in place.
    std::optional<bool> boolean(const char* key) const {
        if (!has(key)) {
            return std::nullopt;
        }
        if (o_.at(key).is_boolean()) {
            return o_.at(key).get<bool>();
        }
        bad(key);
        return std::nullopt;
    }

    std::optional<std::string> text(const char* key) const {
        if (!has(key)) {
            return std::nullopt;
        }
        if (o_.at(key).is_string()) {
            return o_.at(key).get<std::string>();
        }
        bad(key);
        return std::nullopt;
    }

    // The pointer leads into the parsed document rather than to a copy, so it is valid only while
    // that document lives. A nullptr stands for both an absent list and a wrong kind, the latter
    // after a log line.
    const json* array(const char* key) const {
        if (!has(key)) {
            return nullptr;
        }
        if (o_.at(key).is_array()) {
            return &o_.at(key);
        }
        bad(key);
        return nullptr;
    }

    const json* object(const char* key) const {
        if (!has(key)) {
            return nullptr;
        }
        if (o_.at(key).is_object()) {
            return &o_.at(key);
        }
        bad(key);
        return nullptr;
    }

    // Used for a single field and for one entry of a list. The message ends in "ignored", so
    // callers must really drop or default what they name here.
    void bad(const std::string& what) const { engine::log(where_ + ": bad " + what + ", ignored"); }
    // One line about an entry of a list, already worded.
    void note(const std::string& text) const { engine::log(where_ + ": " + text); }
    const std::string& where() const { return where_; }

private:
    const json& o_;
    std::string where_;
};

// Works like FieldReader::integer, but for elements inside lists. It accepts a narrower range, one
// million either way, and logs nothing, since the caller knows the entry and words the message.
std::optional<int> asInt(const json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        const auto n = v.get<long long>();
        if (n >= -1000000 && n <= 1000000) {
            return static_cast<int>(n);
        }
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 1e6) {
            return static_cast<int>(d);
        }
    }
    return std::nullopt;
}

// The board indexes cells by 16-bit coordinates and lays out at most a size-MAX_SIZE
// square: a cell beyond it would alias another or never be reached.
std::string outsideLargestLayer(const std::string& key, int x, int y) {
    return key + " entry at (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the largest layer (" +
           std::to_string(-LevelRecord::MAX_CELL) + " to " + std::to_string(LevelRecord::MAX_CELL) + "), ignored";
}

// [x, y, pips] or [x, y, pips, "rotating"], pips 0 to 9 and the cell within the
// largest layer; anything else is skipped with a line, a missing pips count too.
std::vector<LevelTile> readTiles(const FieldReader& r, const char* key) {
    std::vector<LevelTile> tiles;
    const json* list = r.array(key);
    if (!list) {
        return tiles;
    }
    for (const json& e : *list) {
        // The order of these tests matters: the kind and the length must be known before e[0] to
        // e[2] are read, because indexing a const array past its end is undefined in
        // nlohmann::json.
        if (!e.is_array() || e.size() < 3 || !asInt(e[0]) || !asInt(e[1]) || !asInt(e[2])) {
            r.bad(std::string(key) + " entry " + e.dump());
            continue;
        }
        // Dereferencing is sound here because the test above has already seen all three
        // conversions succeed.
        LevelTile t{*asInt(e[0]), *asInt(e[1]), *asInt(e[2]), false};
        if (!LevelRecord::cellInRange(t.x, t.y)) {
            // The text already ends in "ignored", so it goes through note() and not bad(), which
            // would add the word again. An entry wrong in both cell and pips gets only this line.
            r.note(outsideLargestLayer(key, t.x, t.y));
            continue;
        }
        if (t.pips < 0 || t.pips > 9) {
            r.bad(std::string(key) + " entry " + e.dump() + " (pips 0 to 9)");
            continue;
        }
        // A fourth element other than the exact string "rotating" is passed over without a log
        // line and the tile stays fixed. For example [2, -1, 5, "rotating"] is a rotating tile
        // with 5 pips at (2, -1), and [2, -1, 5, true] is the same tile, not rotating.
        t.rotating = e.size() >= 4 && e[3].is_string() && e[3].get<std::string>() == "rotating";
        tiles.push_back(t);
    }
    return tiles;
}

// Elements after the second are ignored, so [3, 4, 7] is the cell (3, 4). Duplicates are kept, and
// an absent list gives the same empty result as an empty one.
std::vector<LevelCell> readCells(const FieldReader& r, const char* key) {
    std::vector<LevelCell> cells;
    const json* list = r.array(key);
    if (!list) {
        return cells;
    }
    for (const json& e : *list) {
        if (!e.is_array() || e.size() < 2 || !asInt(e[0]) || !asInt(e[1])) {
            r.bad(std::string(key) + " entry " + e.dump());
            continue;
        }
        const LevelCell c{*asInt(e[0]), *asInt(e[1])};
        if (!LevelRecord::cellInRange(c.x, c.y)) {
            r.note(outsideLargestLayer(key, c.x, c.y));
            continue;
        }
        cells.push_back(c);
    }
    return cells;
}

// Holes are kept as written (their length decides whether they count); only
// entries that are not lists of integers are dropped.
std::optional<std::vector<std::vector<int>>> readHoles(const FieldReader& r) {
    const json* list = r.array("negTiles");
    if (!list) {
        // An absent list stays distinct from an empty one: without "negTiles" the result is
        // nullopt, while "negTiles": [] gives a present but empty vector. A value that is not an
        // array also gives nullopt.
        return std::nullopt;
    }
    std::vector<std::vector<int>> holes;
    for (const json& e : *list) {
        if (!e.is_array()) {
            r.bad("negTiles entry");
            continue;
        }
        std::vector<int> entry;
        bool ok = true;
        for (const json& n : e) {
            const auto v = asInt(n);
            // Once false, ok stays false for the rest of the entry, although the loop goes on
            // collecting the numbers that do convert.
            ok = ok && v.has_value();
            if (v) {
                entry.push_back(*v);
            }
        }
        // A partly read entry must not get through: [1, "x", 2] has collected 1 and 2 by now and
        // would pass for the pair (1, 2).
        if (!ok) {
            r.bad("negTiles entry " + e.dump());
            continue;
        }
        // Only a pair makes a hole, so only a pair must lie on the board.
        if (entry.size() == 2 && !LevelRecord::cellInRange(entry[0], entry[1])) {
            r.note(outsideLargestLayer("negTiles", entry[0], entry[1]));
            continue;
        }
        // Entries of other lengths arrive here without a range check, including an empty one, for
        // which ok was never cleared.
        holes.push_back(std::move(entry));
    }
    return holes;
}

// A helper is dropped only when it is not an object or has no string "type". A bad step costs just
// that step, and a helper without a "data" array is kept with no steps.
std::vector<LevelHelper> readHelpers(const FieldReader& r) {
    std::vector<LevelHelper> helpers;
    const json* list = r.array("helpers");
    if (!list) {
        return helpers;
    }
    for (const json& h : *list) {
        if (!h.is_object() || !h.contains("type") || !h["type"].is_string()) {
            r.bad("helpers entry");
            continue;
        }
        LevelHelper helper;
        helper.type = h["type"].get<std::string>();
        if (h.contains("data") && h["data"].is_array()) {
            for (const json& s : h["data"]) {
                LevelHelperStep step;
                // The JSON kind of a step selects its Kind: an array is a Tile, an object a Pause,
                // a string a Target. An array without two leading integers fails this test and the
                // two below, so it ends as a bad step.
                if (s.is_array() && s.size() >= 2 && asInt(s[0]) && asInt(s[1])) {
                    step.kind = LevelHelperStep::Kind::Tile;
                    step.x = *asInt(s[0]);
                    step.y = *asInt(s[1]);
                    // Without a boolean in third place, ok keeps the value LevelHelperStep starts
                    // with.
                    if (s.size() >= 3 && s[2].is_boolean()) {
                        step.ok = s[2].get<bool>();
                    }
                } else if (s.is_object()) {
                    // Any object makes a Pause, even an empty one, which then keeps the step's
                    // initial delay and has hide false.
                    step.kind = LevelHelperStep::Kind::Pause;
                    if (s.contains("delay") && s["delay"].is_number()) {
                        step.delay = s["delay"].get<double>();
                    }
                    step.hide = s.contains("hide") && s["hide"].is_boolean() && s["hide"].get<bool>();
                } else if (s.is_string()) {
                    step.kind = LevelHelperStep::Kind::Target;
                    step.target = s.get<std::string>();
                } else {
                    r.bad("helpers step");
                    // This moves on to the next step of the same helper, so the steps that follow
                    // close up and their positions no longer match the file.
                    continue;
                }
                helper.data.push_back(std::move(step));
            }
        }
        helpers.push_back(std::move(helper));
    }
    return helpers;
}

// `where` names the file and the record ("level table levels.json: timed[3]").
std::optional<LevelRecord> recordFrom(const json& o, const std::string& where) {
    if (!o.is_object()) {
        engine::log(where + ": not an object, skipped");
        return std::nullopt;
    }
    FieldReader r(o, where);
    const auto trackIndex = r.integer("trackIndex");
    const auto group = r.integer("group");
    const auto level = r.integer("level");
    // A key that is present but malformed also arrives here as nullopt, so "group": "1" produces
    // two log lines: the bad field, then the skipped record.
    if (!trackIndex || !group || !level) {
        engine::log(where + ": no trackIndex, group or level, skipped");
        return std::nullopt;
    }
    LevelRecord rec;
    rec.trackIndex = *trackIndex;
    rec.group = *group;
    rec.level = *level;
    rec.groupName = r.text("groupName").value_or("");
    // A size that is absent or of the wrong kind becomes 0 and passes the range test below. Only a
    // readable number outside the range costs the whole record.
    rec.size = r.integer("size").value_or(0);
    if (rec.size < 0 || rec.size > LevelRecord::MAX_SIZE) {
        engine::log(where + ": size " + std::to_string(rec.size) + " is outside 0 to " +
                    std::to_string(LevelRecord::MAX_SIZE) + " (the largest layer the board draws), skipped");
        return std::nullopt;
    }
    rec.time = r.integer("time").value_or(Constants::TIMERSTART);
    // Left optional, like timerValue below, so that a record without the field can be told from
    // one that says 0.
    rec.moves = r.integer("moves");
    rec.music = r.text("music").value_or("");
    rec.maxTiles = r.integer("maxTiles").value_or(1);
    rec.minTiles = r.integer("minTiles").value_or(1);
    rec.color = r.integer("color").value_or(0);
    rec.negTiles = readHoles(r);
    rec.presetTiles = readTiles(r, "presetTiles");
    rec.brickTiles = readCells(r, "brickTiles");
    rec.blankRate = r.real("blankRate").value_or(0);
    rec.rotatingRate = r.real("rotatingRate").value_or(0);
    rec.refillRate = r.real("refillRate").value_or(0);
    rec.tutorial = r.boolean("tutorial").value_or(false);
    rec.tutorialTiles = readTiles(r, "tutorialTiles");
    // The presence of the object is what creates an alert: "alert": {} gives one of type
    // "tutorial" with empty texts. The nested reader extends the label, so a wrong kind inside is
    // logged as "timed[3]: alert: bad header, ignored".
    if (const json* a = r.object("alert")) {
        FieldReader ar(*a, where + ": alert");
        LevelAlert alert;
        alert.type = ar.text("type").value_or("tutorial");
        alert.header = ar.text("header").value_or("");
        alert.message = ar.text("message").value_or("");
        alert.skipLayer = ar.boolean("skipLayer").value_or(false);
        alert.allowSkipAll = ar.boolean("allowSkipAll").value_or(false);
        rec.alert = alert;
    }
    rec.helpers = readHelpers(r);
    rec.timerValue = r.real("timerValue");
    rec.addtiles = r.integer("addtiles").value_or(0);
    rec.addtime = r.integer("addtime").value_or(0);
    rec.collapse = r.integer("collapse").value_or(0);
    rec.powerupReminder = r.text("powerupReminder").value_or("");
    return rec;
}

}  // namespace

// The old table goes first, so it is lost even when the file cannot be opened. Parsing and all
// checks of the content are left to loadText.
bool LevelTable::loadFile(const std::string& path, std::string& error) {
    clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "level table " + path + ": cannot be opened";
        return false;
    }
    std::string text;
    char buffer[65536];
    // The last read usually comes up short and fails, yet its bytes are in the buffer, hence the
    // gcount test. A file of 70000 bytes gives 65536, then a failed read with 4464, then one with
    // 0 that ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checking after each block stops an oversized file early: the text never exceeds the
        // limit by more than one buffer.
        if (text.size() > kMaxFileBytes) {
            error = "level table " + path + ": file too large";
            return false;
        }
    }
    // Reaching the end sets the eof and fail bits but not the bad bit, so this catches real read
    // errors only.
    if (in.bad()) {
        error = "level table " + path + ": read failed";
        return false;
    }
    return loadText(text, path, error);
}

bool LevelTable::loadText(std::string_view text, const std::string& name, std::string& error) {
    clear();
    // Repeated from loadFile because this method can also be called directly with text that never
    // came from a file.
    if (text.size() > kMaxFileBytes) {
        error = "level table " + name + ": file too large";
        return false;
    }
    engine::JsonParseResult parsed = engine::parseJson(text, engine::JsonLimits{kMaxFileBytes, 16});
    if (!parsed) {
        error = "level table " + name + ": " + parsed.error;
        return false;
    }
    // doc refers into parsed, which therefore has to stay in scope until the last record is built.
    const json& doc = *parsed.value;
    if (!doc.is_object()) {
        error = "level table " + name + ": not a JSON object";
        return false;
    }
    const std::pair<const char*, std::vector<LevelRecordPtr>*> lists[] = {
        {"alertTutorial", &alertTutorial},
        {"inlineTutorial", &inlineTutorial},
        {"timed", &timed},
        {"puzzle", &puzzle},
    };
    for (const auto& [key, target] : lists) {
        // Each of the four lists must be present as an array, though it may be empty. The contains
        // test comes first because indexing a const object with a missing key is undefined.
        if (!doc.contains(key) || !doc[key].is_array()) {
            error = "level table " + name + ": no \"" + key + "\" list";
            // Lists handled earlier in the loop are already filled, so they are emptied again to
            // keep a failed load from leaving half a table.
            clear();
            return false;
        }
        int index = 0;
        for (const json& entry : doc[key]) {
            // The index counts skipped records too, so the label gives the position in the file.
            // If timed[2] is skipped, the next record is still logged as timed[3] although it is
            // stored at index 2.
            const std::string where = "level table " + name + ": " + key + "[" + std::to_string(index++) + "]";
            if (auto rec = recordFrom(entry, where)) {
                // Records are shared and const, so a holder of a LevelRecordPtr keeps its record
                // after clear() or a reload.
                target->push_back(std::make_shared<const LevelRecord>(std::move(*rec)));
            }
        }
    }
    // Timed play is the game's first mode: without one of its levels nothing can start.
    if (timed.empty()) {
        // Reached both when the list is empty in the file and when each of its records was
        // skipped.
        error = "level table " + name + ": no usable timed level";
        clear();
        return false;
    }
    return true;
}

bool LevelTable::empty() const {
    return alertTutorial.empty() && inlineTutorial.empty() && timed.empty() && puzzle.empty();
}

void LevelTable::clear() {
    alertTutorial.clear();
    inlineTutorial.clear();
    timed.clear();
    puzzle.clear();
}

// Goes through the same recordFrom as the table, so defaults and limits are identical, and a size
// out of range gives nullopt too. The reason for a failure goes to the log, as there is no error
// parameter.
std::optional<LevelRecord> LevelTable::parseRecord(std::string_view jsonText) {
    engine::JsonParseResult parsed = engine::parseJson(jsonText, engine::JsonLimits{kMaxFileBytes, 16});
    if (!parsed) {
        engine::log("level table record: " + parsed.error);
        return std::nullopt;
    }
    return recordFrom(*parsed.value, "level table record");
}

}  // namespace quiblo
