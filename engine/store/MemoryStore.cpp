// The in-memory store for tests.
#include "engine/store/MemoryStore.h"

#include "engine/core/Json.h"

namespace engine {

// Keeps each record as serialized text: a save dumps the JSON, and a read parses it again within
// the size and depth limits. An injected load failure marks the record read-only, and saves of it
// are then refused even after the failure is lifted.
StoreLoadResult MemoryStore::read(const std::string& record) {
    ++loads_;
    StoreLoadResult result;
    auto it = records_.find(record);
    // Looked up before the injected failure, so an absent record reads as absent even while loads
    // fail.
    if (it == records_.end()) return result;
    if (!loadFailure_.empty()) {
        result.error = "record \"" + record + "\" could not be read: " + loadFailure_;
        result.readOnly = true;
        readOnly_.note(record, result);
        return result;
    }
    JsonParseResult parsed = parseJson(it->second, {kMaxRecordBytes, kMaxRecordDepth});
    // Text such as [1,2] parses but is no record; making it a parse failure lets the branch below
    // report both.
    if (parsed && !parsed.value->is_object()) parsed = {std::nullopt, "not a JSON object"};
    if (!parsed) {
        result.error = "record \"" + record + "\" does not parse: " + parsed.error;
        return result;
    }
    result.data = std::move(parsed.value);
    return result;
}

StoreResult MemoryStore::save(const std::string& record, const nlohmann::json& data) {
    // Counted before the checks, so refused and failed saves are included.
    ++saves_;
    if (!isValidRecordName(record)) return StoreResult::failure("invalid record name");
    if (!data.is_object()) return StoreResult::failure("a record must be a JSON object");
    if (auto refused = readOnly_.refusal(record)) return *refused;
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

std::optional<std::string> MemoryStore::rawText(const std::string& record) const {
    auto it = records_.find(record);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
