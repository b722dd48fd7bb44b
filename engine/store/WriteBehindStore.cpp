// The write-behind store's hand-over, worker and flush.
#include "engine/store/WriteBehindStore.h"

#include "engine/core/Log.h"

namespace engine {

// Collects saves and removals in maps under mutex_ and lets one worker thread carry them to the
// inner store. A hand-over updates known_, which answers reads, and pending_, which the worker
// empties record by record with mutex_ released during the write. Failures come back through
// failed_ and are told by the record's next hand-over, by flush or by the destructor's log. The
// two mutexes are never held together.
WriteBehindStore::WriteBehindStore(std::unique_ptr<KeyValueStore> inner)
    : inner_(std::move(inner)), worker_([this] { run(); }) {}

WriteBehindStore::~WriteBehindStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The worker leaves only once pending_ is empty, so each waiting write has been tried by now,
    // and failed_ can be read without the lock.
    worker_.join();
    // Nobody is left to tell but the log.
    for (const auto& [record, failure] : failed_) log("store: record \"" + record + "\" not saved: " + failure.error);
}

StoreLoadResult WriteBehindStore::read(const std::string& record) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = known_.find(record); it != known_.end()) {
            StoreLoadResult result;
            // A null entry is a removed or absent record and answers without data; only a missing
            // entry goes on to the inner store.
            if (it->second) result.data = *it->second;
            return result;
        }
    }
    StoreLoadResult result;
    {
        std::lock_guard lock(innerMutex_);
        result = inner_->read(record);
    }
    std::lock_guard lock(mutex_);
    readOnly_.note(record, result);
    // This process is the directory's only writer, so what was read stays true
    // until it saves: later reads never wait behind a write for the disk.
    if (!result.failed() && !known_.count(record)) {
        // Skipped when an entry exists: a save handed over during the inner read is newer and must
        // not be overwritten.
        known_[record] = result.data ? std::make_shared<const nlohmann::json>(*result.data) : nullptr;
    }
    return result;
}

StoreResult WriteBehindStore::save(const std::string& record, const nlohmann::json& data) {
    if (!isValidRecordName(record)) return StoreResult::failure("invalid record name");
    if (!data.is_object()) return StoreResult::failure("a record must be a JSON object");
    // The one copy the frame thread pays for; the worker turns it into text.
    return handOver(record, std::make_shared<const nlohmann::json>(data));
}

StoreResult WriteBehindStore::remove(const std::string& record) {
    if (!isValidRecordName(record)) return StoreResult::failure("invalid record name");
    return handOver(record, nullptr);
}

StoreResult WriteBehindStore::handOver(const std::string& record, Data data) {
    StoreResult result;
    {
        std::lock_guard lock(mutex_);
        // Asked before the maps change, so refused data never shows up in reads.
        if (auto refused = readOnly_.refusal(record)) return *refused;
        known_[record] = data;
        pending_[record] = std::move(data);
        if (auto it = failed_.find(record); it != failed_.end()) {
            // This failure speaks of the earlier write; the new data is already queued.
            result = StoreResult::failure("an earlier save did not reach the disk (" + it->second.error +
                                          "); this one is written in its place");
            failed_.erase(it);
        }
    }
    wake_.notify_one();
    return result;
}

StoreResult WriteBehindStore::flush() {
    std::unique_lock lock(mutex_);
    // Both parts are needed: a record being written has left pending_ but may not be on the disk
    // yet.
    auto idle = [this] { return pending_.empty() && inFlight_ == 0; };
    idle_.wait(lock, idle);
    if (!failed_.empty()) {
        // One more try for each write that failed: the disk may have room again.
        for (auto& [record, failure] : failed_) pending_.emplace(record, failure.data);
        failed_.clear();
        wake_.notify_one();
        idle_.wait(lock, idle);
    }
    StoreResult result;
    for (const auto& [record, failure] : failed_) {
        if (result.ok) {
            result = StoreResult::failure("record \"" + record + "\" not saved: " + failure.error);
        } else {
            result.error += "; record \"" + record + "\" not saved: " + failure.error;
        }
    }
    failed_.clear();
    return result;
}

int WriteBehindStore::writesDone() {
    std::lock_guard lock(mutex_);
    return writes_;
}

void WriteBehindStore::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        // Tested before stopping_, so a stop still drains the queue.
        if (pending_.empty()) {
            if (stopping_) return;
            continue;
        }
        auto next = pending_.begin();
        // Copied, because the erase below destroys the key.
        const std::string record = next->first;
        Data data = std::move(next->second);
        pending_.erase(next);
        ++inFlight_;
        lock.unlock();

        StoreResult result;
        {
            std::lock_guard innerLock(innerMutex_);
            result = data ? inner_->save(record, *data) : inner_->remove(record);
        }

        lock.lock();
        --inFlight_;
        ++writes_;
        if (result.ok) {
            // An earlier write may have failed while this newer one was waiting; its success
            // settles that failure.
            failed_.erase(record);
        } else {
            failed_[record] = {std::move(data), result.error};
        }
        if (pending_.empty() && inFlight_ == 0) idle_.notify_all();
    }
}

}  // namespace engine
