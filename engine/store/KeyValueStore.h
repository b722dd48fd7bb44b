// The local store: named persistent records, each a JSON data dictionary.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/StoreLoadResult.h"
#include "engine/store/StoreResult.h"

namespace engine {

// A record name is a short plain word ("td_quiblo"): letters, digits, '_' and
// '-', at most 64 characters; other names are refused.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The stored record; for one that exists but cannot be used, the reason
    // (and the data of a spare copy where the store keeps one). Logs nothing,
    // so the caller can write its own line. Never throws.
    virtual StoreLoadResult read(const std::string& record) = 0;

    // The stored record, or nullopt if it is absent or unusable (the latter
    // with one log line naming the record). Never throws.
    virtual std::optional<nlohmann::json> load(const std::string& record);

    // Writes the whole record. On failure the previous stored version stays
    // intact and loadable. A store may write behind: then success means the
    // record was handed over, a later read sees it, and flush() tells whether
    // it reached the disk. Never throws.
    virtual StoreResult save(const std::string& record, const nlohmann::json& data) = 0;

    // Deletes a record; removing an absent one succeeds.
    virtual StoreResult remove(const std::string& record) = 0;

    // Waits until everything saved so far is on the disk; a failure the caller
    // has not been told of yet comes back here. For the app going away.
    virtual StoreResult flush() { return StoreResult::success(); }

    static bool isValidRecordName(const std::string& record);

    // Records are small dictionaries; anything past these is refused on load and save.
    static constexpr std::size_t kMaxRecordBytes = 4 * 1024 * 1024;
    static constexpr int kMaxRecordDepth = 32;
};

}  // namespace engine
