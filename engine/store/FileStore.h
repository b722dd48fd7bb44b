// The desktop store: one JSON file per record in the player's data directory, flushed crash-safely.
#pragma once

#include <memory>
#include <string>

#include "engine/store/FileSystem.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

// save() writes the new record into a spare file "<record>.json.spare", flushes
// it, renames it over "<record>.json" and flushes the directory, so a crash at
// any instant leaves either the old or the new record on disk, never a torn
// one. The replaced file is kept as the next spare: overwriting it in place is
// far cheaper on journalling file systems than freeing it and allocating anew.
// The directory is created on first save if missing.
class FileStore : public KeyValueStore {
public:
    // An empty directory means none could be found: loads are absent, saves fail.
    explicit FileStore(std::string directory, std::unique_ptr<FileSystem> fs = nullptr);

    StoreLoadResult read(const std::string& record) override;
    StoreResult save(const std::string& record, const nlohmann::json& data) override;
    StoreResult remove(const std::string& record) override;

    const std::string& directory() const { return directory_; }
    std::string pathOf(const std::string& record) const;

    // The player's data directory on this desktop (SDL_GetPrefPath for the
    // maker and the game), or empty with a log line when there is none.
    static std::string defaultDirectory();

private:
    std::string settleLeftovers(const std::string& spare, const std::string& previous);

    std::string directory_;
    std::unique_ptr<FileSystem> fs_;
};

}  // namespace engine
