// The outcome of reading a store record: the data, or why it could not be used.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Absent record: no data, no error. A record that could not be used: an error
// that names the record (a plain message; never the record's contents), and the
// data of its spare copy when that could be used instead.
struct StoreLoadResult {
    std::optional<nlohmann::json> data;
    std::string error;
    // The record could not be read for a reason other than its contents (an I/O
    // or permission error): the store refuses to write it until the next start.
    bool readOnly = false;

    bool failed() const { return !error.empty(); }
};

}  // namespace engine
