// The outcome of saving a store record.
#pragma once

#include <string>

namespace engine {

// ok, or the reason it failed (a plain message; never contains the record's data).
struct StoreResult {
    bool ok = true;
    std::string error;

    static StoreResult success() { return {}; }
    static StoreResult failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace engine
