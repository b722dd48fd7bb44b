// The desktop store: one JSON file per record in the player's data directory, saved crash-safely.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/store/FileSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/ReadOnlyRecords.h"

namespace engine {

class Clock;

// save() writes the new record into a temporary file of its own (created
// exclusively, so no other writer can share it), flushes it, gives the current
// record a second name as its spare "<record>.json.spare", renames the new file
// over "<record>.json" and flushes the directory: a crash or power cut at any
// instant leaves the old or the new record, whole, and a finished save is durable.
//
// read() falls back to the spare when the record cannot be used. A record that
// cannot be used (it does not parse, or a directory, FIFO or link stands at its
// name) is never written over: the first save sets it aside as
// "<record>.json.unreadable-<local date and time>" (at most kMaxSetAside such
// files per record are kept, the oldest go) and logs the new name. A record that
// could not be read at all (a permission or I/O error) is left alone for the
// run: its saves are refused, and the next start tries again.
//
// Not thread-safe: one thread at a time (WriteBehindStore serialises its worker
// and its callers). The directory is created on first save if missing.
class FileStore : public KeyValueStore {
public:
    // An empty directory means none could be found: loads are absent, saves fail.
    // `clock` names set-aside files; without one, the system's local time.
    explicit FileStore(std::string directory, std::unique_ptr<FileSystem> fs = nullptr, Clock* clock = nullptr);

    StoreLoadResult read(const std::string& record) override;
    StoreResult save(const std::string& record, const nlohmann::json& data) override;
    StoreResult remove(const std::string& record) override;

    const std::string& directory() const { return directory_; }
    std::string pathOf(const std::string& record) const;
    std::string sparePathOf(const std::string& record) const { return pathOf(record) + ".spare"; }

    // The player's data directory on this desktop (SDL_GetPrefPath for the
    // maker and the game), or empty with a log line when there is none.
    static std::string defaultDirectory();

    static constexpr int kMaxSetAside = 3;

private:
    // What the last read found, for the first save to act on.
    struct RecordState {
        bool tidied = false;          // stale temporary files of this record removed
        bool recordUnusable = false;  // the record's file must be set aside, not replaced
        bool spareUnusable = false;   // likewise its spare
    };
    enum class Usable { Ok, Absent, Unusable, Failed };
    Usable readUsable(const std::string& path, std::optional<nlohmann::json>& data, std::string& why);
    std::string temporaryFor(const std::string& path, const std::string& text, std::string& error);
    static std::string uniqueName(const std::string& path);
    std::string setAside(const std::string& record, const std::string& path, bool keepName);
    void keepAsSpare(const std::string& path, const std::string& spare);
    void removeStaleTemporaries(const std::string& record);
    std::string stamp();

    std::string directory_;
    std::unique_ptr<FileSystem> fs_;
    Clock* clock_;
    ReadOnlyRecords readOnly_;
    std::map<std::string, RecordState> states_;
};

}  // namespace engine
