// The outcome of reading a store record: the data, or why it could not be used.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Absent record: no data, no error. Unreadable or unparsable record: no data and
// an error that names the record (a plain message; never the record's contents).
struct StoreLoadResult {
    std::optional<nlohmann::json> data;
    std::string error;

    bool failed() const { return !error.empty(); }
};

}  // namespace engine
