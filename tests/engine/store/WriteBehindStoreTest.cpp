// The write-behind store: the caller never waits for the disk, saves coalesce, flush waits, failures are told.
#include "engine/store/WriteBehindStore.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/FileStore.h"
#include "engine/store/MemoryStore.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;

// An in-memory store whose writes wait at a gate the test opens, so the test
// decides when the "disk" finishes.
class GatedStore : public MemoryStore {
public:
    // Counts the arrival before it waits, so waitForArrivals() can return while the write is still
    // held at the gate. The write reaches MemoryStore, and so rawText(), only after open().
    StoreResult save(const std::string& record, const nlohmann::json& data) override {
        std::unique_lock lock(mutex_);
        ++arrived_;
        arrivedChanged_.notify_all();
        opened_.wait(lock, [this] { return open_; });
        written_.push_back(data);
        // The base save runs without the lock, so it does not hold up open(), written() or
        // waitForArrivals().
        lock.unlock();
        return MemoryStore::save(record, data);
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    // Waits until a write has reached the gate.
    void waitForArrivals(int n) {
        std::unique_lock lock(mutex_);
        arrivedChanged_.wait(lock, [&] { return arrived_ >= n; });
    }
    std::vector<json> written() {
        std::lock_guard lock(mutex_);
        return written_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_, arrivedChanged_;
    bool open_ = false;
    int arrived_ = 0;
    std::vector<json> written_;
};

TEST(WriteBehindStore, SaveReturnsBeforeTheDiskAndReadsSeeItAtOnce) {
    auto gated = std::make_unique<GatedStore>();
    GatedStore& disk = *gated;
    WriteBehindStore store(std::move(gated));
    ASSERT_TRUE(store.save("td_quiblo", {{"bank", 1}}).ok);  // returns though the gate is shut
    // From here the write is known to be under way but not finished, so load() can only answer
    // from the value the store holds in memory.
    disk.waitForArrivals(1);
    EXPECT_EQ(store.load("td_quiblo"), json({{"bank", 1}}));
    EXPECT_FALSE(disk.rawText("td_quiblo").has_value()) << "not on the disk yet";
    disk.open();
    EXPECT_TRUE(store.flush().ok);
    EXPECT_EQ(disk.rawText("td_quiblo"), R"({"bank":1})");
}

TEST(WriteBehindStore, SavesThatPileUpWhileTheDiskIsBusyCoalesceIntoTheNewest) {
    auto gated = std::make_unique<GatedStore>();
    GatedStore& disk = *gated;
    WriteBehindStore store(std::move(gated));
    store.save("td_quiblo", {{"bank", 0}});
    // Without this wait the writer might not have picked up bank 0 yet, and it could be merged
    // with the later saves.
    disk.waitForArrivals(1);  // the first is being written
    for (int bank = 1; bank <= 9; ++bank) store.save("td_quiblo", {{"bank", bank}});
    store.save("td_user", {{"userGroup", 4}});
    disk.open();
    EXPECT_TRUE(store.flush().ok);
    // Eleven saves make three writes: bank 0 was already at the gate, banks 1 to 9 became one
    // write of 9, and td_user is a record of its own, written after td_quiblo, which was queued
    // first.
    EXPECT_EQ(disk.written(), (std::vector<json>{{{"bank", 0}}, {{"bank", 9}}, {{"userGroup", 4}}}));
    EXPECT_EQ(store.writesDone(), 3);
    EXPECT_EQ(disk.rawText("td_quiblo"), R"({"bank":9})");
}

TEST(WriteBehindStore, ALastSaveLandsBeforeTheDestructorReturns) {
    testing::TempDir dir;
    {
        WriteBehindStore store(std::make_unique<FileStore>(dir.path()));
        // No flush() is called, so the destructor alone has to write what is pending; the new
        // FileStore below reads the result from disk.
        for (int bank = 0; bank < 20; ++bank) store.save("td_quiblo", {{"bank", bank}});
    }
    EXPECT_EQ(FileStore(dir.path()).load("td_quiblo"), json({{"bank", 19}}));
}

TEST(WriteBehindStore, AFailedWriteIsToldByTheNextSaveOrByFlushAndRetriedOnce) {
    auto memory = std::make_unique<MemoryStore>();
    MemoryStore& disk = *memory;
    WriteBehindStore store(std::move(memory));
    disk.failSaves("disk full");
    EXPECT_TRUE(store.save("td_quiblo", {{"bank", 1}}).ok);
    StoreResult flushed = store.flush();  // retried once, still full
    EXPECT_FALSE(flushed.ok);
    EXPECT_NE(flushed.error.find("disk full"), std::string::npos) << flushed.error;
    EXPECT_NE(flushed.error.find("td_quiblo"), std::string::npos) << flushed.error;
    EXPECT_TRUE(store.flush().ok) << "told once";

    // Two attempts have failed by now, the first write and flush()'s retry, so the wait for 3 ends
    // once this save has failed too: writesDone() counts failed writes as well.
    store.save("td_quiblo", {{"bank", 2}});
    // Let the failure happen, then the next save of the record tells it.
    while (store.writesDone() < 3) std::this_thread::yield();
    // The false result tells of bank 2's failure, but bank 3 is still taken: the flush() below
    // writes it without another save.
    StoreResult next = store.save("td_quiblo", {{"bank", 3}});
    EXPECT_FALSE(next.ok);
    EXPECT_NE(next.error.find("disk full"), std::string::npos) << next.error;

    disk.stopFailing();
    EXPECT_TRUE(store.flush().ok);
    EXPECT_EQ(disk.rawText("td_quiblo"), R"({"bank":3})");
    EXPECT_EQ(store.load("td_quiblo"), json({{"bank", 3}}));
}

TEST(WriteBehindStore, FlushRetryPutsBackAWriteThatFailedOnce) {
    auto memory = std::make_unique<MemoryStore>();
    MemoryStore& disk = *memory;
    WriteBehindStore store(std::move(memory));
    disk.failSaves("device busy");
    store.save("td_quiblo", {{"bank", 7}});
    while (store.writesDone() < 1) std::this_thread::yield();
    // The first attempt must have failed by now. Stopping earlier could let it succeed, and
    // flush() would have nothing to retry.
    disk.stopFailing();
    EXPECT_TRUE(store.flush().ok);
    EXPECT_EQ(disk.rawText("td_quiblo"), R"({"bank":7})");
}

TEST(WriteBehindStore, ARecordThatCouldNotBeReadIsRefusedAtOnceWithOneNewRefusal) {
    auto memory = std::make_unique<MemoryStore>();
    MemoryStore& disk = *memory;
    disk.setRawText("td_quiblo", R"({"bank":500})");
    // The record is there but cannot be read. Saving bank 0 over it would destroy the 500, so the
    // failed read makes the record read-only and save() refuses.
    disk.failLoads("Input/output error");
    WriteBehindStore store(std::move(memory));
    StoreLoadResult r = store.read("td_quiblo");
    EXPECT_TRUE(r.readOnly);
    StoreResult first = store.save("td_quiblo", {{"bank", 0}});
    StoreResult second = store.save("td_quiblo", {{"bank", 0}});
    EXPECT_FALSE(first.ok);
    EXPECT_FALSE(first.repeated);
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(second.repeated);
    // A refused save leaves nothing pending, so flush() has no failure to tell and the disk sees
    // no write.
    EXPECT_TRUE(store.flush().ok);
    EXPECT_EQ(store.writesDone(), 0);
    EXPECT_EQ(disk.rawText("td_quiblo"), R"({"bank":500})");
}

TEST(WriteBehindStore, RemovedRecordReadsAbsentAtOnce) {
    auto memory = std::make_unique<MemoryStore>();
    memory->setRawText("td_user", R"({"userGroup":5})");
    WriteBehindStore store(std::move(memory));
    EXPECT_EQ(store.load("td_user"), json({{"userGroup", 5}}));
    EXPECT_TRUE(store.remove("td_user").ok);
    EXPECT_FALSE(store.load("td_user").has_value());
    EXPECT_FALSE(store.save("../x", {{"a", 1}}).ok);
    EXPECT_FALSE(store.save("td_user", json::array()).ok);
}

TEST(WriteBehindStore, AReadNeverWaitsBehindAWriteOfAnotherRecord) {
    auto gated = std::make_unique<GatedStore>();
    GatedStore& disk = *gated;
    disk.setRawText("td_user", R"({"userGroup":5})");
    WriteBehindStore store(std::move(gated));
    EXPECT_EQ(store.load("td_user"), json({{"userGroup", 5}}));  // read once, before any write
    store.save("td_quiblo", {{"bank", 1}});
    disk.waitForArrivals(1);  // the disk is busy with it now
    // The gate is still shut, so a load that waited for the write would hang here rather than fail
    // an expectation.
    EXPECT_EQ(store.load("td_user"), json({{"userGroup", 5}}));
    disk.open();
    EXPECT_TRUE(store.flush().ok);
    // One load in all: the second read of td_user was answered from memory.
    EXPECT_EQ(disk.loadCount(), 1);
}

}  // namespace
}  // namespace engine
