// The outcome of saving a store record.
#pragma once

#include <string>

namespace engine {

// ok, or the reason it failed (a plain message; never contains the record's data).
struct StoreResult {
    bool ok = true;
    std::string error;
    // The same refusal the caller was already given for this record this run
    // (a read-only record): worth no second log line.
    bool repeated = false;

    static StoreResult success() { return {}; }
    static StoreResult failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace engine
