// The crash-safe file store.
#include "engine/store/FileStore.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Json.h"
#include "engine/store/PosixFileSystem.h"

namespace engine {

FileStore::FileStore(std::string directory, std::unique_ptr<FileSystem> fs)
    : directory_(std::move(directory)), fs_(fs ? std::move(fs) : std::make_unique<PosixFileSystem>()) {
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
}

std::string FileStore::pathOf(const std::string& record) const { return directory_ + "/" + record + ".json"; }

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
            if (!error.empty()) result.error = "record \"" + record + "\" could not be read: " + error;
            return result;
        }
        JsonParseResult parsed = parseJson(*text, {kMaxRecordBytes, kMaxRecordDepth});
        if (parsed && !parsed.value->is_object()) parsed = {std::nullopt, "not a JSON object"};
        if (!parsed) {
            result.error = "record \"" + record + "\" in " + pathOf(record) + " does not parse: " + parsed.error;
            return result;
        }
        result.data = std::move(parsed.value);
    } catch (const std::exception& ex) {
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
        if (text.size() > kMaxRecordBytes) return StoreResult::failure("record is larger than the store accepts");
        bool created = false;
        if (std::string e = fs_->makeDirectories(directory_, created); !e.empty()) return StoreResult::failure(e);
        if (created) {
            // A directory made just now must itself survive a power cut (best effort).
            std::size_t slash = directory_.rfind('/');
            if (slash != std::string::npos) fs_->syncDirectory(slash == 0 ? "/" : directory_.substr(0, slash));
        }
        const std::string path = pathOf(record);
        const std::string spare = path + ".spare";
        const std::string previous = path + ".prev";
        if (std::string e = settleLeftovers(spare, previous); !e.empty()) return StoreResult::failure(e);

        // The old record stays untouched until the rename, which is atomic.
        if (std::string e = fs_->writeFileSynced(spare, text); !e.empty()) {
            fs_->removeFile(spare);
            return StoreResult::failure(e);
        }
        // Keep the old record's file under a second name while it is replaced, so
        // the rename frees nothing; it then becomes the next save's spare. Where
        // links are not supported the rename simply frees it.
        bool kept = fs_->exists(path) && fs_->link(path, previous).empty();
        if (std::string e = fs_->rename(spare, path); !e.empty()) {
            if (kept) fs_->removeFile(previous);
            fs_->removeFile(spare);
            return StoreResult::failure(e);
        }
        if (kept && !fs_->rename(previous, spare).empty()) fs_->removeFile(previous);
        // Without this the rename itself may not survive a power cut; report it so the
        // caller saves again, though the new record is already in place.
        if (std::string e = fs_->syncDirectory(directory_); !e.empty()) return StoreResult::failure(e);
        return StoreResult::success();
    } catch (const std::exception& ex) {
        return StoreResult::failure(ex.what());
    }
}

std::string FileStore::settleLeftovers(const std::string& spare, const std::string& previous) {
    // A save cut short between its link and its last rename leaves ".prev": either a
    // second name of the current record (drop it) or the only name of the old file.
    if (fs_->exists(previous)) {
        if (fs_->linkCount(previous) == 1 && !fs_->exists(spare)) fs_->rename(previous, spare);
        else fs_->removeFile(previous);
    }
    // The spare is overwritten in place, so it must never be another name of a file
    // that matters, whatever state an interrupted save or a person left behind.
    if (fs_->linkCount(spare) > 1) return fs_->removeFile(spare);
    return {};
}

StoreResult FileStore::remove(const std::string& record) {
    if (!isValidRecordName(record)) return StoreResult::failure("invalid record name");
    if (directory_.empty()) return StoreResult::success();
    if (std::string e = fs_->removeFile(pathOf(record)); !e.empty()) return StoreResult::failure(e);
    fs_->removeFile(pathOf(record) + ".spare");
    fs_->removeFile(pathOf(record) + ".prev");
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
