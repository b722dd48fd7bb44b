// A store that writes behind: saves are handed to a worker thread, so the frame thread never waits for the disk.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/store/KeyValueStore.h"
#include "engine/store/ReadOnlyRecords.h"

namespace engine {

// save() copies the record and returns; a worker writes it through the inner
// store (a FileStore, with all its crash-safety rules). Saves of one record
// that pile up while the disk is busy coalesce: only the newest is written.
// Reads see every hand-over at once, and a record read once is kept in memory
// (this process is the directory's only writer), so a read never waits behind
// a write. A write that fails is reported by the next save of that record or
// by flush(), which also retries it once.
// flush() waits until everything handed over is on the disk: call it when the
// app goes to the background, loses focus or quits. The destructor writes
// whatever is still pending before it returns.
//
// Every public call may come from any thread; the inner store is only ever
// used by one thread at a time.
class WriteBehindStore : public KeyValueStore {
public:
    explicit WriteBehindStore(std::unique_ptr<KeyValueStore> inner);
    ~WriteBehindStore() override;
    WriteBehindStore(const WriteBehindStore&) = delete;
    WriteBehindStore& operator=(const WriteBehindStore&) = delete;

    StoreLoadResult read(const std::string& record) override;
    StoreResult save(const std::string& record, const nlohmann::json& data) override;
    StoreResult remove(const std::string& record) override;
    StoreResult flush() override;

    // How many writes reached the inner store so far (saves that coalesced count once).
    int writesDone();

private:
    using Data = std::shared_ptr<const nlohmann::json>;  // null: the record is removed
    struct Failure {
        Data data;
        std::string error;
    };

    StoreResult handOver(const std::string& record, Data data);
    void run();

    std::unique_ptr<KeyValueStore> inner_;
    std::mutex innerMutex_;  // held by whichever thread uses inner_

    std::mutex mutex_;  // guards everything below
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::string, Data> pending_;      // the newest hand-over of each record not yet picked up
    std::map<std::string, Data> known_;        // the newest state of every record read or handed over
    std::map<std::string, Failure> failed_;    // records whose newest write failed, the caller not told yet
    ReadOnlyRecords readOnly_;
    int inFlight_ = 0;
    int writes_ = 0;
    bool stopping_ = false;

    std::thread worker_;  // last: started once everything above exists
};

}  // namespace engine
