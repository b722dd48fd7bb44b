// An in-memory store for tests: no disk, with fault injection and raw record access.
#pragma once

#include <map>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "engine/store/ReadOnlyRecords.h"

namespace engine {

// Records are kept as the text a file would hold, so a test can plant a bad
// record (setRawText) and see how loading treats it, and can make saves fail.
class MemoryStore : public KeyValueStore {
public:
    StoreLoadResult read(const std::string& record) override;
    StoreResult save(const std::string& record, const nlohmann::json& data) override;
    StoreResult remove(const std::string& record) override;

    void setRawText(const std::string& record, std::string text);
    std::optional<std::string> rawText(const std::string& record) const;
    bool has(const std::string& record) const { return records_.count(record) != 0; }
    void clear() { records_.clear(); }

    // While set, every save fails with this message and changes nothing.
    void failSaves(std::string message = "injected save failure") { saveFailure_ = std::move(message); }
    // While set, every read of an existing record fails with this message, as a
    // file with an I/O error would: the record is then read-only for the store's
    // life, as the file store treats it.
    void failLoads(std::string message = "injected load failure") { loadFailure_ = std::move(message); }
    void stopFailing() {
        saveFailure_.clear();
        loadFailure_.clear();
    }

    int saveCount() const { return saves_; }
    int loadCount() const { return loads_; }

private:
    std::map<std::string, std::string> records_;
    std::string saveFailure_;
    std::string loadFailure_;
    ReadOnlyRecords readOnly_;
    int saves_ = 0;
    int loads_ = 0;
};

}  // namespace engine
