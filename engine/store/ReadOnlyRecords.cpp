// Read-only records and their refusals.
#include "engine/store/ReadOnlyRecords.h"

namespace engine {

// Turns reads marked read-only into refused saves; emplace leaves an existing entry alone, so a
// second failed read does not reset its flag.
void ReadOnlyRecords::note(const std::string& record, const StoreLoadResult& read) {
    if (read.readOnly) records_.emplace(record, false);
}

std::optional<StoreResult> ReadOnlyRecords::refusal(const std::string& record) {
    auto it = records_.find(record);
    if (it == records_.end()) return std::nullopt;
    StoreResult r = StoreResult::failure("record \"" + record +
                                         "\" is not saved this run: it could not be read at start-up, and "
                                         "what is on the disk is kept for the next start");
    r.repeated = it->second;
    // Set after the copy above, so the first refusal goes out with repeated false.
    it->second = true;
    return r;
}

}  // namespace engine
