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

    // The stored record; for one that exists but cannot be read or does not
    // parse (or is not a dictionary), no data and the reason. Logs nothing, so
    // the caller can write its own line. Never throws.
    virtual StoreLoadResult read(const std::string& record) = 0;

    // The stored record, or nullopt if it is absent or unusable (the latter
    // with one log line naming the record). Never throws.
    virtual std::optional<nlohmann::json> load(const std::string& record);

    // Writes the whole record durably. On failure the previous stored
    // version stays intact and loadable. Never throws.
    virtual StoreResult save(const std::string& record, const nlohmann::json& data) = 0;

    // Deletes a record; removing an absent one succeeds.
    virtual StoreResult remove(const std::string& record) = 0;

    static bool isValidRecordName(const std::string& record);

    // Records are small dictionaries; anything past these is refused on load and save.
    static constexpr std::size_t kMaxRecordBytes = 4 * 1024 * 1024;
    static constexpr int kMaxRecordDepth = 32;
};

}  // namespace engine
