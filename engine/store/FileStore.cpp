// The crash-safe file store.
#include "engine/store/FileStore.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

#include "engine/clock/Clock.h"
#include "engine/clock/SystemClock.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/store/PosixFileSystem.h"

namespace engine {
namespace {

constexpr const char* kTemporaryMark = ".tmp-";
constexpr const char* kSetAsideMark = ".unreadable-";

std::string quoted(const std::string& record) { return "\"" + record + "\""; }

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

FileStore::FileStore(std::string directory, std::unique_ptr<FileSystem> fs, Clock* clock)
    : directory_(std::move(directory)), fs_(fs ? std::move(fs) : std::make_unique<PosixFileSystem>()), clock_(clock) {
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
}

std::string FileStore::pathOf(const std::string& record) const { return directory_ + "/" + record + ".json"; }

FileStore::Usable FileStore::readUsable(const std::string& path, std::optional<nlohmann::json>& data,
                                        std::string& why) {
    FileReadResult file = fs_->readFile(path, kMaxRecordBytes);
    switch (file.status) {
        case FileReadResult::Status::Absent: return Usable::Absent;
        case FileReadResult::Status::Failed: why = file.error; return Usable::Failed;
        case FileReadResult::Status::NotRegular:
        case FileReadResult::Status::TooLarge: why = file.error; return Usable::Unusable;
        case FileReadResult::Status::Ok: break;
    }
    JsonParseResult parsed = parseJson(file.data, {kMaxRecordBytes, kMaxRecordDepth});
    if (parsed && !parsed.value->is_object()) parsed = {std::nullopt, "not a JSON object"};
    if (!parsed) {
        why = path + " does not parse: " + parsed.error;
        return Usable::Unusable;
    }
    data = std::move(parsed.value);
    return Usable::Ok;
}

StoreLoadResult FileStore::read(const std::string& record) {
    StoreLoadResult result;
    if (!isValidRecordName(record)) {
        result.error = "record name refused (letters, digits, '_' and '-' only)";
        return result;
    }
    if (directory_.empty()) return result;
    try {
        RecordState& state = states_[record];
        const std::string path = pathOf(record);
        const std::string spare = sparePathOf(record);
        std::string why;
        Usable main = readUsable(path, result.data, why);
        state.recordUnusable = main == Usable::Unusable;
        if (main == Usable::Ok) return result;

        std::optional<nlohmann::json> spareData;
        std::string spareWhy;
        Usable second = readUsable(spare, spareData, spareWhy);
        state.spareUnusable = second == Usable::Unusable;
        const std::string fromSpare = "; its spare copy " + spare + " was loaded instead";
        if (main == Usable::Absent) {
            // Only a save cut short while setting a bad record aside leaves a spare without its record.
            if (second != Usable::Ok) return result;
            result.error = "record " + quoted(record) + " is missing from " + path + fromSpare;
        } else if (main == Usable::Failed) {
            result.readOnly = true;
            result.error = "record " + quoted(record) + " could not be read: " + why +
                           (second == Usable::Ok ? fromSpare : std::string()) +
                           "; it is not written this run, so what is on the disk stays for the next start";
        } else if (second == Usable::Ok) {
            result.error = "record " + quoted(record) + " could not be used: " + why + fromSpare;
        } else if (second == Usable::Absent) {
            result.error = "record " + quoted(record) + " could not be used: " + why +
                           "; it has no spare copy, and is set aside before the first save";
        } else {
            result.error = "record " + quoted(record) + " could not be used: " + why + "; nor its spare copy: " +
                           spareWhy + "; both are set aside before the first save";
        }
        result.data = std::move(spareData);
    } catch (const std::exception& ex) {
        result.data.reset();
        result.error = "record " + quoted(record) + " could not be loaded: " + ex.what();
    }
    readOnly_.note(record, result);
    return result;
}

StoreResult FileStore::save(const std::string& record, const nlohmann::json& data) {
    if (!isValidRecordName(record)) return StoreResult::failure("invalid record name");
    if (directory_.empty()) return StoreResult::failure("no data directory");
    if (!data.is_object()) return StoreResult::failure("a record must be a JSON object");
    if (auto refused = readOnly_.refusal(record)) return *refused;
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
        RecordState& state = states_[record];
        const std::string path = pathOf(record);
        const std::string spare = sparePathOf(record);
        if (!state.tidied) {
            // The directory is this process's alone (DataDirectoryLock), so any
            // temporary file there was left by a save that never finished.
            removeStaleTemporaries(record);
            state.tidied = true;
        }

        std::string error;
        const std::string temporary = temporaryFor(path, text, error);
        if (temporary.empty()) return StoreResult::failure(error);

        // Anything at the spare's name that is not a plain file would stop every
        // rotation; a spare that could not be read may still be worth having.
        if (state.spareUnusable || fs_->kind(spare) == FileKind::Other) {
            if (fs_->kind(spare) == FileKind::None || !setAside(record, spare, false).empty()) {
                state.spareUnusable = false;
            }
        }
        const FileKind current = fs_->kind(path);
        if (current != FileKind::None && (state.recordUnusable || current == FileKind::Other)) {
            // Replaced, never overwritten: the unreadable record keeps a name of its own.
            if (setAside(record, path, true).empty()) {
                fs_->removeFile(temporary);
                return StoreResult::failure("record " + quoted(record) + " could not be read at start-up and " +
                                            "could not be set aside, so it is not written over");
            }
        } else if (current == FileKind::Regular) {
            keepAsSpare(path, spare);
        }
        if (std::string e = fs_->rename(temporary, path); !e.empty()) {
            fs_->removeFile(temporary);
            return StoreResult::failure(e);
        }
        state.recordUnusable = false;
        // Without this the rename itself may not survive a power cut; report it so the
        // caller saves again, though the new record is already in place.
        if (std::string e = fs_->syncDirectory(directory_); !e.empty()) return StoreResult::failure(e);
        return StoreResult::success();
    } catch (const std::exception& ex) {
        return StoreResult::failure(ex.what());
    }
}

std::string FileStore::temporaryFor(const std::string& path, const std::string& text, std::string& error) {
    // Creation is exclusive, so a clash with a leftover is retried, never shared.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = uniqueName(path);
        bool existed = false;
        error = fs_->createFileSynced(name, text, existed);
        if (error.empty()) return name;
        if (!existed) return {};
    }
    return {};
}

std::string FileStore::uniqueName(const std::string& path) {
    // The process id and a counter shared by every store in the process.
    static std::atomic<unsigned> counter{0};
    return path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

void FileStore::keepAsSpare(const std::string& path, const std::string& spare) {
    // A second name for the current record, renamed over the spare: the spare is
    // replaced whole or not at all, and the record itself is never touched.
    std::string second = uniqueName(path);
    if (!fs_->link(path, second).empty()) {
        // No hard links here: a copy does the same, at the cost of a second write.
        FileReadResult current = fs_->readFile(path, kMaxRecordBytes);
        if (current.status != FileReadResult::Status::Ok) return;
        std::string error;
        second = temporaryFor(path, current.data, error);
        if (second.empty()) return;
    }
    if (!fs_->rename(second, spare).empty()) {
        fs_->removeFile(second);
        return;
    }
    // Renaming one name of a file onto another name of the same file leaves both.
    if (fs_->kind(second) != FileKind::None) fs_->removeFile(second);
}

std::string FileStore::setAside(const std::string& record, const std::string& path, bool keepName) {
    const std::string prefix = record + ".json";
    // Make room: the oldest set-aside files of this record go first.
    std::vector<std::string> kept;
    for (std::string& name : fs_->list(directory_)) {
        if (startsWith(name, prefix) && name.find(kSetAsideMark) != std::string::npos) kept.push_back(std::move(name));
    }
    auto when = [](const std::string& name) { return name.substr(name.find(kSetAsideMark)); };
    std::sort(kept.begin(), kept.end(), [&](const std::string& a, const std::string& b) { return when(a) < when(b); });
    for (std::size_t i = 0; i + kMaxSetAside <= kept.size(); ++i) fs_->removeFile(directory_ + "/" + kept[i]);

    std::string aside = path + kSetAsideMark + stamp();
    for (int n = 2; fs_->kind(aside) != FileKind::None && n < 100; ++n) {
        aside = path + kSetAsideMark + stamp() + "-" + std::to_string(n);
    }
    // Keeping the name (a second name, then the new record renamed over it) leaves
    // no instant without a record; a directory has no second names, so it moves.
    bool moved = keepName && fs_->link(path, aside).empty();
    if (!moved) {
        if (std::string e = fs_->rename(path, aside); !e.empty()) {
            log("store: " + path + " could not be read and cannot be set aside: " + e);
            return {};
        }
    }
    log("store: " + quoted(record) + ": " + baseName(path) + " could not be read; set aside as " + aside +
        " before saving");
    return aside;
}

void FileStore::removeStaleTemporaries(const std::string& record) {
    const std::string temporary = record + ".json" + kTemporaryMark;
    for (const std::string& name : fs_->list(directory_)) {
        if (startsWith(name, temporary)) fs_->removeFile(directory_ + "/" + name);
    }
    // An older build kept the replaced record under this name for an instant.
    fs_->removeFile(pathOf(record) + ".prev");
}

std::string FileStore::stamp() {
    LocalDateTime t = clock_ ? clock_->localNow()
                             : SystemClock::toLocal(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::system_clock::now().time_since_epoch())
                                                        .count());
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

StoreResult FileStore::remove(const std::string& record) {
    if (!isValidRecordName(record)) return StoreResult::failure("invalid record name");
    if (directory_.empty()) return StoreResult::success();
    if (auto refused = readOnly_.refusal(record)) return *refused;
    if (std::string e = fs_->removeFile(pathOf(record)); !e.empty()) return StoreResult::failure(e);
    fs_->removeFile(sparePathOf(record));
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
