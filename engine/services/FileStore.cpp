// The crash-safe file store.
#include "engine/services/FileStore.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "engine/services/PosixFileSystem.h"

namespace engine {

FileStore::FileStore(std::string directory, std::unique_ptr<FileSystem> fs)
    : directory_(std::move(directory)), fs_(fs ? std::move(fs) : std::make_unique<PosixFileSystem>()) {
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
}

std::string FileStore::pathOf(const std::string& record) const { return directory_ + "/" + record + ".json"; }

std::optional<nlohmann::json> FileStore::load(const std::string& record) {
    if (!isValidRecordName(record)) {
        log("store: refused to load record with an invalid name");
        return std::nullopt;
    }
    if (directory_.empty()) return std::nullopt;
    try {
        std::string error;
        std::optional<std::string> text = fs_->readFile(pathOf(record), kMaxRecordBytes, error);
        if (!text) {
            if (!error.empty()) log("store: record \"" + record + "\" could not be read, treated as absent: " + error);
            return std::nullopt;
        }
        JsonParseResult parsed = parseJson(*text, {kMaxRecordBytes, kMaxRecordDepth});
        if (parsed && !parsed.value->is_object()) parsed = {std::nullopt, "not a JSON object"};
        if (!parsed) {
            log("store: record \"" + record + "\" in " + pathOf(record) + " does not parse, treated as absent: " +
                parsed.error);
            return std::nullopt;
        }
        return std::move(parsed.value);
    } catch (const std::exception& ex) {
        log("store: record \"" + record + "\" could not be loaded: " + ex.what());
        return std::nullopt;
    }
}

StoreResult FileStore::save(const std::string& record, const nlohmann::json& data) {
    if (!isValidRecordName(record)) return StoreResult::failure("invalid record name");
    if (directory_.empty()) return StoreResult::failure("no data directory");
    if (!data.is_object()) return StoreResult::failure("a record must be a JSON object");
    try {
        std::string text = dumpJson(data);
        if (text.size() > kMaxRecordBytes) return StoreResult::failure("record is larger than the store accepts");
        if (std::string e = fs_->makeDirectories(directory_); !e.empty()) return StoreResult::failure(e);
        const std::string path = pathOf(record);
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
