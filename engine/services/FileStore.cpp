// The crash-safe file store.
#include "engine/services/FileStore.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "engine/services/PosixFileSystem.h"

namespace engine {

// Keeps each record as one JSON file in a single directory. Saving writes the full text to a
// temporary file, renames it over the record and then syncs the directory, so a failure before the
// rename leaves the old record whole. File calls go through fs_, whose writing calls report
// failure as text and success as an empty string. With an empty directory there is no storage:
// read finds nothing, save fails and remove succeeds.
FileStore::FileStore(std::string directory, std::unique_ptr<FileSystem> fs)
    : directory_(std::move(directory)), fs_(fs ? std::move(fs) : std::make_unique<PosixFileSystem>()) {
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
}

std::string FileStore::pathOf(const std::string& record) const { return directory_ + "/" + record + ".json"; }

// The result has three outcomes: data when the record loaded, an error when it is there but
// unusable, and neither when there is no such record. Callers need the difference, because a
// damaged record is not the same as a first run.
StoreLoadResult FileStore::read(const std::string& record) {
    StoreLoadResult result;
    if (!isValidRecordName(record)) {
        result.error = "record name refused (letters, digits, '_' and '-' only)";
        return result;
    }
    if (directory_.empty()) return result;
    try {
        std::string error;
        std::optional<std::string> text = fs_->readFile(pathOf(record), kMaxRecordBytes, error);
        if (!text) {
            // No text and no error means the record does not exist, which is not a failure.
            if (!error.empty()) result.error = "record \"" + record + "\" could not be read: " + error;
            return result;
        }
        JsonParseResult parsed = parseJson(*text, {kMaxRecordBytes, kMaxRecordDepth});
        // Text such as 42 or [1] is valid JSON but not a record; turning it into a failed parse
        // lets the next check report both cases.
        if (parsed && !parsed.value->is_object()) parsed = {std::nullopt, "not a JSON object"};
        if (!parsed) {
            result.error = "record \"" + record + "\" in " + pathOf(record) + " does not parse: " + parsed.error;
            return result;
        }
        result.data = std::move(parsed.value);
    } catch (const std::exception& ex) {
        // Data is dropped so that a result with an error never carries a record too.
        result.data.reset();
        result.error = "record \"" + record + "\" could not be loaded: " + ex.what();
    }
    return result;
}

StoreResult FileStore::save(const std::string& record, const nlohmann::json& data) {
    if (!isValidRecordName(record)) return StoreResult::failure("invalid record name");
    if (directory_.empty()) return StoreResult::failure("no data directory");
    if (!data.is_object()) return StoreResult::failure("a record must be a JSON object");
    try {
        std::string text = dumpJson(data);
        // read passes the same limit when it loads, so an oversized record is turned away here,
        // before the old file is replaced.
        if (text.size() > kMaxRecordBytes) return StoreResult::failure("record is larger than the store accepts");
        bool created = false;
        if (std::string e = fs_->makeDirectories(directory_, created); !e.empty()) return StoreResult::failure(e);
        if (created) {
            // A directory made just now must itself survive a power cut (best effort).
            std::size_t slash = directory_.rfind('/');
            // Syncs the parent, which holds the new directory's entry: "/a/b" gives "/a", and "/a"
            // gives "/" because its only slash is at 0. A relative name without a slash is
            // skipped.
            if (slash != std::string::npos) fs_->syncDirectory(slash == 0 ? "/" : directory_.substr(0, slash));
        }
        const std::string path = pathOf(record);
        // The temporary file sits beside the record, so the rename stays within one file system.
        // Record names cannot contain a dot, so this name never matches another record's file.
        const std::string temp = path + ".tmp";
        // The old record stays untouched until the rename, which is atomic.
        if (std::string e = fs_->writeFileSynced(temp, text); !e.empty()) {
            fs_->removeFile(temp);
            return StoreResult::failure(e);
        }
        if (std::string e = fs_->rename(temp, path); !e.empty()) {
            fs_->removeFile(temp);
            return StoreResult::failure(e);
        }
        // Without this the rename itself may not survive a power cut; report it so the
        // caller saves again, though the new record is already in place.
        if (std::string e = fs_->syncDirectory(directory_); !e.empty()) return StoreResult::failure(e);
        return StoreResult::success();
    } catch (const std::exception& ex) {
        return StoreResult::failure(ex.what());
    }
}

StoreResult FileStore::remove(const std::string& record) {
    if (!isValidRecordName(record)) return StoreResult::failure("invalid record name");
    if (directory_.empty()) return StoreResult::success();
    if (std::string e = fs_->removeFile(pathOf(record)); !e.empty()) return StoreResult::failure(e);
    // Best effort: a removal lost to a power cut only brings back an old record.
    fs_->syncDirectory(directory_);
    return StoreResult::success();
}

std::string FileStore::defaultDirectory() {
    // SDL allocates this string, so it is copied and then released with SDL_free. On failure the
    // empty result means a store without a directory.
    char* path = SDL_GetPrefPath("Tandemic", "Quiblo");
    if (path == nullptr) {
        log(std::string("store: no player data directory: ") + SDL_GetError());
        return {};
    }
    std::string out(path);
    SDL_free(path);
    return out;
}

}  // namespace engine
