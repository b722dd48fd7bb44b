// Which records a store must not write this run, because reading them failed for a reason other than their contents.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/store/StoreLoadResult.h"
#include "engine/store/StoreResult.h"

namespace engine {

// A record that could not be read (an I/O or permission error) may still be
// whole on the disk: writing it, and turning it into the spare, could lose it.
// Such a record is left alone for the rest of the run and read again at the
// next start. Every store keeps one of these; the first refusal of each record
// is news to the caller, later ones are marked repeated.
class ReadOnlyRecords {
public:
    // Remembers a read that made its record read-only.
    void note(const std::string& record, const StoreLoadResult& read);
    bool contains(const std::string& record) const { return records_.count(record) != 0; }
    // The refusal of a save of `record`, or nothing when it may be written.
    std::optional<StoreResult> refusal(const std::string& record);

private:
    std::map<std::string, bool> records_;  // record -> its refusal was told once
};

}  // namespace engine
