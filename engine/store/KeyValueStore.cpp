// What every store shares: loading with a log line, and the record-name rules.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

namespace engine {

std::optional<nlohmann::json> KeyValueStore::load(const std::string& record) {
    StoreLoadResult result = read(record);
    if (result.failed()) log("store: " + result.error + (result.data ? "" : "; treated as absent"));
    return std::move(result.data);
}

bool KeyValueStore::isValidRecordName(const std::string& record) {
    // Names become file names, so nothing that could leave the directory or hide a file.
    if (record.empty() || record.size() > 64 || record.front() == '.' || record.front() == '-') return false;
    for (char c : record) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine
