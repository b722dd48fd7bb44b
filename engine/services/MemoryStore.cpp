// The in-memory store for tests.
#include "engine/services/MemoryStore.h"

#include "engine/core/Log.h"
#include "engine/services/Json.h"

namespace engine {

// Holds each record as JSON text in a map, not as a parsed value, so load goes through parsing and
// the size and depth limits. setRawText puts in any text unchecked, which lets a test load a
// damaged record. A non-empty saveFailure_ makes save and remove fail with that text.
std::optional<nlohmann::json> MemoryStore::load(const std::string& record) {
    ++loads_;
    auto it = records_.find(record);
    if (it == records_.end()) return std::nullopt;
    JsonParseResult parsed = parseJson(it->second, {kMaxRecordBytes, kMaxRecordDepth});
    if (parsed && !parsed.value->is_object()) parsed = {std::nullopt, "not a JSON object"};
    if (!parsed) {
        log("store: record \"" + record + "\" is unreadable and treated as absent: " + parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.value);
}

// The call is counted even if it fails. Name and object checks come before saveFailure_, so a bad
// record gets its own message, and a refused save leaves the old text in place.
StoreResult MemoryStore::save(const std::string& record, const nlohmann::json& data) {
    ++saves_;
    if (!isValidRecordName(record)) return StoreResult::failure("invalid record name");
    if (!data.is_object()) return StoreResult::failure("a record must be a JSON object");
    if (!saveFailure_.empty()) return StoreResult::failure(saveFailure_);
    records_[record] = dumpJson(data);
    return StoreResult::success();
}

StoreResult MemoryStore::remove(const std::string& record) {
    if (!saveFailure_.empty()) return StoreResult::failure(saveFailure_);
    records_.erase(record);
    return StoreResult::success();
}

void MemoryStore::setRawText(const std::string& record, std::string text) { records_[record] = std::move(text); }

// Returns a copy of the text without parsing it, and does not count as a load.
std::optional<std::string> MemoryStore::rawText(const std::string& record) const {
    auto it = records_.find(record);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
