// The file store: round trips, bad records on disk, injected faults, unwritable directories.
#include "engine/store/FileStore.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/clock/VirtualClock.h"
#include "engine/core/Log.h"
#include "tests/engine/store/FaultyFileSystem.h"
#include "tests/engine/store/StoreFiles.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;
using testing::FaultStep;
using testing::FaultyFileSystem;
using testing::readRaw;
using testing::TempDir;
using testing::writeRaw;

// Drives the file store over real temporary directories and checks both what it returns and which
// files it leaves. Damage gets in two ways: bytes or odd files planted at the paths the store
// reports, or a FaultyFileSystem handed to its constructor. Results are often loaded through a
// second FileStore on the same directory, so that they come from the disk and not from anything
// the first one remembers. Where a record is damaged, the tests plant it, read it and then save,
// because it is the save that must move the damage out of the way.
std::vector<std::string> setAside(const TempDir& dir) { return testing::setAsideIn(dir.path()); }
std::vector<std::string> allNames(const TempDir& dir) { return testing::namesIn(dir.path()); }

// The two records differ in Bank and PlayerRank, so a comparison tells which save survived.
const json kOld = {{"player", {{"Bank", 120}, {"PlayerRank", 3}}}, {"firstRun", false}};
const json kNew = {{"player", {{"Bank", 450}, {"PlayerRank", 4}}}, {"firstRun", false}};

TEST(FileStore, SavedRecordLoadsBackAndSurvivesANewStore) {
    TempDir dir;
    FileStore store(dir.sub("nested/data"));  // created on first save
    EXPECT_FALSE(store.load("td_quiblo").has_value());
    ASSERT_TRUE(store.save("td_quiblo", kOld).ok);
    ASSERT_TRUE(store.save("td_user", {{"userGroup", 2}}).ok);
    FileStore reopened(dir.sub("nested/data"));
    EXPECT_EQ(reopened.load("td_quiblo"), kOld);
    EXPECT_EQ(reopened.load("td_user"), json({{"userGroup", 2}}));
    // The listing stops at the top level: it shows that nothing was written beside "nested", not
    // what lies inside.
    EXPECT_EQ(allNames(dir), std::vector<std::string>{"nested"});
    EXPECT_FALSE(std::ifstream(reopened.sparePathOf("td_quiblo")).good()) << "a first save has nothing to keep";
}

TEST(FileStore, AbsentRecordIsQuietlyAbsent) {
    TempDir dir;
    FileStore store(dir.path());
    LogCapture log;
    EXPECT_FALSE(store.load("td_quiblo").has_value());
    EXPECT_EQ(log.lineCount(), 0);
}

TEST(FileStore, RemoveDeletesAndToleratesAbsence) {
    TempDir dir;
    FileStore store(dir.path());
    ASSERT_TRUE(store.save("td_quiblo", kOld).ok);
    // One save leaves no spare, so the absence checked next does not depend on how a spare would
    // be treated.
    EXPECT_TRUE(store.remove("td_quiblo").ok);
    EXPECT_FALSE(store.load("td_quiblo").has_value());
    EXPECT_TRUE(store.remove("td_quiblo").ok);
}

struct BadRecord {
    const char* name;
    // A std::string because one case starts with a zero byte, which would end a C string at once;
    // that case passes its length of 5 explicitly.
    std::string text;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadRecord& c, std::ostream* os) { *os << c.name; }


class FileStoreBadRecord : public ::testing::TestWithParam<BadRecord> {};

TEST_P(FileStoreBadRecord, IsLoggedAbsentAndSetAsideWholeBeforeTheFirstSave) {
    TempDir dir;
    VirtualClock clock;
    // A fixed time makes the set-aside name predictable: 20:45:07 on 23 December 2026 becomes the
    // suffix 20261223-204507.
    clock.setLocalNow(2026, 12, 23, 20, 45, 7);
    FileStore store(dir.path(), nullptr, &clock);
    writeRaw(store.pathOf("td_quiblo"), GetParam().text);
    // Capture starts after the planting, so the single line counted below belongs to the load.
    LogCapture log;
    EXPECT_FALSE(store.load("td_quiblo").has_value());
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("\"td_quiblo\"")) << log.text();
    // Emptied so that the set-aside path looked for below must have been logged by the save, not
    // by the load.
    log.clear();
    ASSERT_TRUE(store.save("td_quiblo", kNew).ok);
    EXPECT_EQ(store.load("td_quiblo"), kNew);
    const std::string aside = "td_quiblo.json.unreadable-20261223-204507";
    EXPECT_EQ(setAside(dir), std::vector<std::string>{aside});
    EXPECT_EQ(readRaw(dir.sub(aside)), GetParam().text) << "kept byte for byte";
    EXPECT_TRUE(log.contains(dir.sub(aside))) << log.text();
    // Set aside once: the next save keeps the record it replaces as the spare.
    ASSERT_TRUE(store.save("td_quiblo", kOld).ok);
    EXPECT_EQ(setAside(dir).size(), 1u);
    EXPECT_EQ(FileStore(dir.path()).load("td_quiblo"), kOld);
}

// Some cases are text the parser rejects, others are valid JSON with something other than an
// object at the top. TrailingGarbage begins with a complete object, so a parser content with a
// good start would let it through. In InvalidUtf8InString the byte c3 announces a second byte that
// 28 cannot be. The names become part of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileStoreBadRecord,
    ::testing::Values(BadRecord{"Empty", ""}, BadRecord{"NotJson", "player=3;bank=12"},
                      BadRecord{"Truncated", R"({"player":{"Bank":120,"PlayerRa)"},
                      BadRecord{"TopLevelArray", R"([1,2,3])"}, BadRecord{"TopLevelString", R"("td_quiblo")"},
                      BadRecord{"TooDeep", std::string(100, '[') + std::string(100, ']')},
                      BadRecord{"TooDeepInsideObject", "{\"a\":" + std::string(40, '{') + std::string(41, '}')},
                      BadRecord{"BinaryGarbage", std::string("\x00\xff\xfe{\x01", 5)},
                      BadRecord{"InvalidUtf8InString", "{\"name\":\"\xc3\x28\"}"},
                      BadRecord{"TrailingGarbage", R"({"a":1} {"b":2})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileStore, ReadGivesTheReasonWithoutLoggingSoTheCallerCanWriteItsOwnLine) {
    TempDir dir;
    FileStore store(dir.path());
    // Absence and damage both leave data empty; failed() is what tells them apart.
    EXPECT_FALSE(store.read("td_quiblo").failed()) << "absent is not a failure";
    writeRaw(store.pathOf("td_quiblo"), "{\"player\":");
    LogCapture log;
    StoreLoadResult r = store.read("td_quiblo");
    EXPECT_FALSE(r.data.has_value());
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error.find("\"td_quiblo\""), std::string::npos) << r.error;
    EXPECT_EQ(log.lineCount(), 0);
}

TEST(FileStore, WrongTypesInsideARecordAreTheReadersBusiness) {
    // The store hands back any well-formed dictionary; checking field types is left to its reader.
    TempDir dir;
    FileStore store(dir.path());
    // Both fields have types other than those in kOld, yet the text is one JSON object, and that
    // is enough to load.
    writeRaw(store.pathOf("td_quiblo"), R"({"player":"not an object","firstRun":17})");
    auto loaded = store.load("td_quiblo");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE((*loaded)["player"].is_string());
}

TEST(FileStore, RefusesRecordNamesThatCouldLeaveTheDirectory) {
    TempDir dir;
    // The store sits one level down, so "../td_quiblo" would still land inside the temporary
    // directory if it got through.
    FileStore store(dir.sub("data"));
    // Covers an empty name, a climb to the parent, a subdirectory, a leading dot, a leading dash,
    // a space and a trailing newline. Loading must refuse them as well as saving.
    for (const char* name : {"", "../td_quiblo", "a/b", ".hidden", "-rf", "td quiblo", "td_quiblo\n"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store.save(name, kOld).ok);
        EXPECT_FALSE(store.load(name).has_value());
    }
    EXPECT_TRUE(KeyValueStore::isValidRecordName("td_quiblo"));
}

TEST(FileStore, RefusesNonDictionaryRecords) {
    TempDir dir;
    FileStore store(dir.path());
    // An array is valid JSON but would be unreadable later, as the TopLevelArray case shows, so it
    // must be stopped at the save.
    StoreResult r = store.save("td_quiblo", json::array({1, 2}));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

struct Fault {
    const char* name;
    FaultStep step;
    // Decides how the second save ends: false spends the fault on the first save and lets the
    // retry succeed, true makes both fail.
    bool everyTime;
    int err;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

class FileStoreFault : public ::testing::TestWithParam<Fault> {};

TEST_P(FileStoreFault, LastGoodRecordStillLoads) {
    const Fault& f = GetParam();
    TempDir dir;
    // Two good saves leave kOld as the record and {"older": true} as the spare. A failed save that
    // damaged the record would then load the spare, which differs from kOld and fails the test.
    ASSERT_TRUE(FileStore(dir.path()).save("td_quiblo", {{"older", true}}).ok);
    ASSERT_TRUE(FileStore(dir.path()).save("td_quiblo", kOld).ok);

    auto faulty = std::make_unique<FaultyFileSystem>(f.step, f.everyTime, f.err);
    // Taken before the move: the store owns the file system from then on, so this reference is
    // valid only while the store lives.
    FaultyFileSystem& fs = *faulty;
    FileStore store(dir.path(), std::move(faulty));
    StoreResult first = store.save("td_quiblo", kNew);
    EXPECT_FALSE(first.ok);
    EXPECT_FALSE(first.error.empty());
    // Shows that the save failed at the injected step and not for another reason; with everyTime
    // the step may be hit more than once.
    EXPECT_GE(fs.faultsInjected(), 1);

    auto loaded = FileStore(dir.path()).load("td_quiblo");
    ASSERT_TRUE(loaded.has_value()) << "the record must never be lost";
    if (f.step == FaultStep::DirectoryFsync) {
        // The rename already happened: the new record is complete, only its durability is unconfirmed.
        EXPECT_EQ(*loaded, kNew);
    } else {
        EXPECT_EQ(*loaded, kOld);
    }

    // The caller saves again (its in-memory state was never touched).
    StoreResult second = store.save("td_quiblo", kNew);
    // DirectoryFsyncAlways is the case to watch: the save reports failure both times, yet the
    // record on disk is kNew, because the rename comes before the directory sync.
    EXPECT_EQ(second.ok, !f.everyTime) << second.error;
    EXPECT_EQ(FileStore(dir.path()).load("td_quiblo"), (f.everyTime && f.step != FaultStep::DirectoryFsync) ? kOld : kNew);
    // A failed save must clean up its own temporary file, even when each attempt fails.
    for (const std::string& name : allNames(dir)) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

// Link and RenameOverSpare are left out because a save succeeds in spite of them; the test of the
// spare below covers both. The two read steps have their own test further down.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileStoreFault,
    ::testing::Values(Fault{"OpenOnce", FaultStep::OpenForWrite, false, EACCES},
                      Fault{"OpenAlways", FaultStep::OpenForWrite, true, EROFS},
                      Fault{"WriteOnce", FaultStep::Write, false, EIO},
                      Fault{"WriteAlways", FaultStep::Write, true, ENOSPC},
                      Fault{"WriteHalfwayOnce", FaultStep::WriteHalfway, false, ENOSPC},
                      Fault{"WriteHalfwayAlways", FaultStep::WriteHalfway, true, ENOSPC},
                      Fault{"FsyncOnce", FaultStep::Fsync, false, EIO},
                      Fault{"FsyncAlways", FaultStep::Fsync, true, EIO},
                      Fault{"RenameOnce", FaultStep::RenameOverRecord, false, EXDEV},
                      Fault{"RenameAlways", FaultStep::RenameOverRecord, true, EACCES},
                      Fault{"DirectoryFsyncOnce", FaultStep::DirectoryFsync, false, EIO},
                      Fault{"DirectoryFsyncAlways", FaultStep::DirectoryFsync, true, EIO}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileStore, SpareHoldsThePreviousSaveWholeWithOrWithoutHardLinks) {
    struct Case {
        const char* name;
        FaultStep fault;  // Link: the file system has no hard links; RenameOverSpare: the spare cannot be replaced
    };
    for (const Case& c : {Case{"links", FaultStep::None}, Case{"no links", FaultStep::Link},
                          Case{"spare not replaceable", FaultStep::RenameOverSpare}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The fault is permanent, so the spare has to be made without the failing call or given
        // up. FaultStep::None matches no call and gives the plain run.
        FileStore store(dir.path(), std::make_unique<FaultyFileSystem>(c.fault, true, EPERM));
        // This save has no earlier record to keep; the next one is the first that can make a
        // spare.
        ASSERT_TRUE(store.save("td_quiblo", kOld).ok);
        ASSERT_TRUE(store.save("td_quiblo", kNew).ok);
        EXPECT_EQ(FileStore(dir.path()).load("td_quiblo"), kNew);
        // Losing the spare must not fail the save: the new record is in place and only the older
        // copy is missing.
        if (c.fault == FaultStep::RenameOverSpare) {
            EXPECT_FALSE(std::filesystem::exists(store.sparePathOf("td_quiblo")));
        } else {
            EXPECT_EQ(json::parse(readRaw(store.sparePathOf("td_quiblo"))), kOld);
        }
        EXPECT_EQ(allNames(dir).size(), c.fault == FaultStep::RenameOverSpare ? 1u : 2u) << "no temporary file is left";
    }
}

// What may stand at the record's or the spare's name instead of a file.
enum class Odd { Directory, Fifo, SymbolicLink };

// Returns void because the ASSERT macros need it; a failed one leaves this function but not the
// calling test. The name at path must be free, since mkdir, mkfifo and symlink refuse an existing
// one.
void plant(Odd odd, const std::string& path, const std::string& outside) {
    switch (odd) {
        case Odd::Directory:
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
            // With a file inside, the directory cannot be removed by a plain rmdir or replaced by
            // a rename.
            writeRaw(path + "/inside", "x");
            break;
        case Odd::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        case Odd::SymbolicLink: ASSERT_EQ(symlink(outside.c_str(), path.c_str()), 0); break;
    }
}

TEST(FileStore, OddFilesAtTheRecordsNameNeverBlockAndAreSetAsideWithTheSpareLoadedInstead) {
    for (Odd odd : {Odd::Directory, Odd::Fifo, Odd::SymbolicLink}) {
        SCOPED_TRACE(static_cast<int>(odd));
        TempDir dir;
        FileStore first(dir.sub("data"));
        ASSERT_TRUE(first.save("td_quiblo", kOld).ok);
        ASSERT_TRUE(first.save("td_quiblo", kNew).ok);  // kOld is now the spare
        // The link's target is a valid record holding kNew, so a store that followed the link
        // would return kNew instead of the spare's kOld.
        writeRaw(dir.sub("outside.json"), kNew.dump());
        ASSERT_EQ(unlink(first.pathOf("td_quiblo").c_str()), 0);
        plant(odd, first.pathOf("td_quiblo"), dir.sub("outside.json"));

        // A new store, as after a restart, that has not seen the good record.
        FileStore store(dir.sub("data"));
        // A FIFO opened for reading would wait for a writer: answer within the test's patience.
        auto reading = std::async(std::launch::async, [&] { return store.read("td_quiblo"); });
        if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Needed before failing: the future from std::async waits for its task when destroyed,
            // so a stuck reader would hang the test. Opening the write end releases it, and
            // O_NONBLOCK keeps this open from waiting in turn.
            int fd = open(first.pathOf("td_quiblo").c_str(), O_WRONLY | O_NONBLOCK);  // lets the reader go
            if (fd >= 0) close(fd);
            FAIL() << "reading the record blocked";
        }
        StoreLoadResult r = reading.get();
        EXPECT_EQ(r.data, kOld) << r.error;
        EXPECT_NE(r.error.find("spare"), std::string::npos) << r.error;
        // An odd file is known to be no record, so saving stays allowed, unlike after an I/O
        // error, where the record may be intact.
        EXPECT_FALSE(r.readOnly);

        ASSERT_TRUE(store.save("td_quiblo", {{"third", true}}).ok);
        EXPECT_EQ(FileStore(dir.sub("data")).load("td_quiblo"), json({{"third", true}}));
        // The odd file must not be kept as the new spare, or the last good copy would be lost.
        EXPECT_EQ(json::parse(readRaw(store.sparePathOf("td_quiblo"))), kOld) << "the good spare stays";
        EXPECT_EQ(readRaw(dir.sub("outside.json")), kNew.dump()) << "nothing outside is touched";
        // The odd file is moved away under a set-aside name, not deleted.
        EXPECT_EQ(testing::setAsideIn(dir.sub("data")).size(), 1u);
    }
}

TEST(FileStore, OddFilesAtTheSparesNameAreSetAsideAndSavesGoOn) {
    for (Odd odd : {Odd::Directory, Odd::Fifo, Odd::SymbolicLink}) {
        SCOPED_TRACE(static_cast<int>(odd));
        TempDir dir;
        FileStore store(dir.sub("data"));
        ASSERT_TRUE(store.save("td_quiblo", kOld).ok);
        writeRaw(dir.sub("outside.txt"), "keep me");
        // A first save leaves no spare, and remove() accepts a missing file; this only makes sure
        // that the name is free.
        std::filesystem::remove(store.sparePathOf("td_quiblo"));
        plant(odd, store.sparePathOf("td_quiblo"), dir.sub("outside.txt"));
        // Several rounds show that the spare works normally again: after rounds 0, 1 and 2 the
        // record holds 2 and the spare 1.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(store.save("td_quiblo", {{"round", round}}).ok) << round;
        }
        EXPECT_EQ(FileStore(dir.sub("data")).load("td_quiblo"), json({{"round", 2}}));
        EXPECT_EQ(json::parse(readRaw(store.sparePathOf("td_quiblo"))), json({{"round", 1}}));
        // Writing the spare through the link would have overwritten this text.
        EXPECT_EQ(readRaw(dir.sub("outside.txt")), "keep me");
    }
}

TEST(FileStore, RecordThatDoesNotParseFallsBackToItsSpare) {
    struct Case {
        const char* name;
        std::optional<std::string> spare;  // nullopt: none
        std::optional<json> loaded;
        // Counts unreadable files, not records: when neither the record nor its spare parses, both
        // are moved away, which gives 2.
        int setAsideAtFirstSave;
    };
    const std::vector<Case> cases = {
        {"good spare", kOld.dump(), kOld, 1},
        {"spare that does not parse", std::string("{\"player\":{\"Bank\":1"), std::nullopt, 2},
        {"no spare", std::nullopt, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        FileStore store(dir.path());
        // The record is cut short in each case, so only the state of the spare decides what loads.
        writeRaw(store.pathOf("td_quiblo"), R"({"player":{"Bank":45)");
        if (c.spare) writeRaw(store.sparePathOf("td_quiblo"), *c.spare);
        LogCapture log;
        StoreLoadResult r = store.read("td_quiblo");
        EXPECT_EQ(r.data, c.loaded);
        // True even when the spare supplied data, so a caller must look at data and at the error
        // separately.
        EXPECT_TRUE(r.failed());
        EXPECT_FALSE(r.readOnly);
        EXPECT_NE(r.error.find(store.pathOf("td_quiblo")), std::string::npos) << r.error;
        ASSERT_TRUE(store.save("td_quiblo", kNew).ok);
        EXPECT_EQ(static_cast<int>(setAside(dir).size()), c.setAsideAtFirstSave);
        if (c.loaded) {
            // The good spare outlives the save, because the record being replaced was damaged and
            // is no fit successor.
            EXPECT_EQ(json::parse(readRaw(store.sparePathOf("td_quiblo"))), *c.loaded);
        }
        EXPECT_EQ(FileStore(dir.path()).load("td_quiblo"), kNew);
    }
}

TEST(FileStore, MissingRecordBesideASpareLoadsTheSpare) {
    // What a save cut short while setting a bad record aside leaves behind.
    TempDir dir;
    FileStore store(dir.path());
    writeRaw(store.sparePathOf("td_quiblo"), kOld.dump());
    StoreLoadResult r = store.read("td_quiblo");
    // A spare without its record still counts as data, but the error text says so, which sets this
    // apart from a record that was never saved.
    EXPECT_EQ(r.data, kOld);
    EXPECT_NE(r.error.find("missing"), std::string::npos) << r.error;
}

TEST(FileStore, AtMostAFewSetAsideFilesAreKeptTheNewestWin) {
    TempDir dir;
    VirtualClock clock;
    clock.setLocalNow(2026, 12, 23, 9, 0, 0);
    // Five launches one minute apart would leave files stamped 09:00 to 09:04; the first two are
    // dropped and three remain.
    for (int launch = 0; launch < 5; ++launch) {
        FileStore store(dir.path(), nullptr, &clock);
        writeRaw(store.pathOf("td_quiblo"), "garbage " + std::to_string(launch));
        store.read("td_quiblo");
        ASSERT_TRUE(store.save("td_quiblo", kNew).ok);
        // Keeps the launches alike: each meets a garbage record with no spare to fall back on.
        std::filesystem::remove(store.sparePathOf("td_quiblo"));
        clock.advanceMillis(60 * 1000);
    }
    EXPECT_EQ(setAside(dir), (std::vector<std::string>{"td_quiblo.json.unreadable-20261223-090200",
                                                       "td_quiblo.json.unreadable-20261223-090300",
                                                       "td_quiblo.json.unreadable-20261223-090400"}));
    EXPECT_EQ(readRaw(dir.sub("td_quiblo.json.unreadable-20261223-090400")), "garbage 4");
}

TEST(FileStore, TwoSetAsideInOneSecondBothKept) {
    TempDir dir;
    VirtualClock clock;
    clock.setLocalNow(2026, 12, 23, 9, 0, 0);
    // The clock stands still, so both launches arrive at the same name and the second must add
    // "-2" instead of replacing the first file.
    for (int launch = 0; launch < 2; ++launch) {
        FileStore store(dir.path(), nullptr, &clock);
        writeRaw(store.pathOf("td_quiblo"), "garbage " + std::to_string(launch));
        std::filesystem::remove(store.sparePathOf("td_quiblo"));
        store.read("td_quiblo");
        ASSERT_TRUE(store.save("td_quiblo", kNew).ok);
    }
    EXPECT_EQ(setAside(dir), (std::vector<std::string>{"td_quiblo.json.unreadable-20261223-090000",
                                                       "td_quiblo.json.unreadable-20261223-090000-2"}));
}

struct ReadFault {
    const char* name;
    FaultStep step;
    int err;
};

TEST(FileStore, IOErrorOnReadMakesTheRecordReadOnlyForTheRunAndTheNextStartReadsIt) {
    for (const ReadFault& f : {ReadFault{"open EIO", FaultStep::OpenForRead, EIO},
                               ReadFault{"open EACCES", FaultStep::OpenForRead, EACCES},
                               ReadFault{"read EIO", FaultStep::Read, EIO}}) {
        SCOPED_TRACE(f.name);
        TempDir dir;
        ASSERT_TRUE(FileStore(dir.path()).save("td_quiblo", kOld).ok);
        ASSERT_TRUE(FileStore(dir.path()).save("td_quiblo", kNew).ok);
        // The raw bytes, not the parsed value, so that even a rewrite with equal content would
        // show if its bytes differed.
        const std::string before = readRaw(FileStore(dir.path()).pathOf("td_quiblo"));

        // Only the record's own reads fail; its spare (kOld) reads.
        FileStore store(dir.path(), std::make_unique<FaultyFileSystem>(f.step, false, f.err));
        StoreLoadResult r = store.read("td_quiblo");
        // A failed read says nothing about the content: the record may be whole, and here it is.
        // Saving over it would destroy data newer than the spare in use.
        EXPECT_TRUE(r.readOnly);
        EXPECT_EQ(r.data, kOld) << r.error;
        EXPECT_NE(r.error.find(std::strerror(f.err)), std::string::npos) << r.error;

        // The one-time fault is already spent, so the disk works again here; the refusal comes
        // from what the store remembers of the failed read.
        StoreResult first = store.save("td_quiblo", {{"lost", true}});
        EXPECT_FALSE(first.ok);
        EXPECT_FALSE(first.repeated);
        StoreResult second = store.save("td_quiblo", {{"lost", true}});
        EXPECT_FALSE(second.ok);
        // The flag lets a caller log the first refusal and stay silent on the later ones.
        EXPECT_TRUE(second.repeated) << "one log line is enough";
        // Removal is held back too, since it would lose the same unread data.
        EXPECT_FALSE(store.remove("td_quiblo").ok);
        EXPECT_TRUE(store.save("td_user", {{"userGroup", 5}}).ok) << "other records are not affected";

        EXPECT_EQ(readRaw(store.pathOf("td_quiblo")), before);
        EXPECT_EQ(json::parse(readRaw(store.sparePathOf("td_quiblo"))), kOld);
        EXPECT_TRUE(setAside(dir).empty());
        // The read-only state belongs to the store object, so a new one finds kNew untouched.
        EXPECT_EQ(FileStore(dir.path()).load("td_quiblo"), kNew) << "the next start tries again";
    }
}

TEST(FileStore, TemporaryFilesLeftByAnEarlierRunAreRemovedAtTheFirstSave) {
    TempDir dir;
    FileStore store(dir.path());
    writeRaw(store.pathOf("td_quiblo") + ".tmp-1234-7", "half a rec");
    writeRaw(store.pathOf("td_quiblo") + ".prev", kOld.dump());
    // Belongs to another record and must survive: a save clears the leftovers of its own record
    // only.
    writeRaw(store.pathOf("td_user") + ".tmp-99-1", "other record's");
    ASSERT_TRUE(store.save("td_quiblo", kNew).ok);
    // The ".prev" file is cleared as well and not turned into a spare, since no record was there
    // to replace.
    EXPECT_EQ(allNames(dir), (std::vector<std::string>{"td_quiblo.json", "td_user.json.tmp-99-1"}));
}

TEST(FileStore, TwoWritersInOneDirectoryNeverTearARecord) {
    // Each writer's temporary file is its own, so whatever order their steps
    // interleave in, every read finds one writer's whole record.
    TempDir dir;
    // Saved before the threads start, so the reader never finds the name empty for want of a first
    // save.
    ASSERT_TRUE(FileStore(dir.path()).save("td_quiblo", {{"writer", -1}, {"round", 0}}).ok);
    auto writer = [&](int id) {
        FileStore store(dir.path());
        for (int round = 0; round < 300; ++round) {
            // The padding runs from 2000 to 3164 characters (97 * 12 added in round 12), in 'a'
            // for one writer and 'b' for the other, so records of unequal length keep replacing
            // each other.
            json record = {{"writer", id}, {"round", round}, {"pad", std::string(2000 + 97 * (round % 13), 'a' + id)}};
            store.save("td_quiblo", record);
        }
    };
    std::atomic<bool> done{false};
    // Plain integers are enough: only the reader thread changes them, and they are looked at after
    // it is joined.
    int torn = 0, reads = 0;
    std::thread reader([&] {
        while (!done) {
            // Reads the file directly and not through a store, which could hide a torn record by
            // falling back to the spare. A missing file counts as torn too.
            FileReadResult r = PosixFileSystem().readFile(dir.sub("td_quiblo.json"), 1 << 20);
            if (r.status != FileReadResult::Status::Ok || !json::accept(r.data)) ++torn;
            ++reads;
        }
    });
    std::thread a(writer, 0), b(writer, 1);
    a.join();
    b.join();
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    auto last = FileStore(dir.path()).load("td_quiblo");
    ASSERT_TRUE(last.has_value());
    // Whichever writer replaces the record last, that is its final round, so the number is 299 in
    // either order.
    EXPECT_EQ((*last)["round"], 299);
}

TEST(FileStore, UnreadableRecordIsLoggedAndAbsent) {
    TempDir dir;
    ASSERT_TRUE(FileStore(dir.path()).save("td_quiblo", kOld).ok);
    // The fault is permanent, so a spare could not be opened either; with one earlier save there
    // is none anyway.
    FileStore store(dir.path(), std::make_unique<FaultyFileSystem>(FaultStep::OpenForRead, true, EACCES));
    LogCapture log;
    EXPECT_FALSE(store.load("td_quiblo").has_value());
    EXPECT_TRUE(log.contains("\"td_quiblo\"")) << log.text();
}

TEST(FileStore, DirectoryThatCannotBeCreatedFailsEverySave) {
    TempDir dir;
    // A regular file in the path stops the directory from being created even for root, which
    // permission bits would not.
    writeRaw(dir.sub("blocker"), "a file where the directory should be");
    FileStore store(dir.sub("blocker/data"));
    StoreResult r = store.save("td_quiblo", kOld);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("blocker"), std::string::npos) << r.error;
    EXPECT_FALSE(store.load("td_quiblo").has_value());
}

TEST(FileStore, NoDirectoryAtAllFailsSavesAndLoadsNothing) {
    FileStore store("");
    EXPECT_FALSE(store.save("td_quiblo", kOld).ok);
    EXPECT_FALSE(store.load("td_quiblo").has_value());
}

TEST(FileStore, ReadOnlyDirectoryKeepsTheOldRecord) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root; the injected EROFS/EACCES cases cover this";
    TempDir dir;
    FileStore store(dir.path());
    ASSERT_TRUE(store.save("td_quiblo", kOld).ok);
    // Mode 0500 lets the owner list and read but not create or rename, so the load after the
    // failed save still works.
    ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
    StoreResult r = store.save("td_quiblo", kNew);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(store.load("td_quiblo"), kOld);
    // Write permission is given back so that the files inside can be deleted.
    chmod(dir.path().c_str(), 0700);
}

TEST(FileStore, OversizedRecordFileIsRefusedOnLoad) {
    TempDir dir;
    FileStore store(dir.path());
    // The text is well-formed and exceeds the limit by the 10 characters around the padding, so
    // size is the one reason to refuse it.
    writeRaw(store.pathOf("td_quiblo"), "{\"pad\":\"" + std::string(KeyValueStore::kMaxRecordBytes, 'x') + "\"}");
    LogCapture log;
    EXPECT_FALSE(store.load("td_quiblo").has_value());
    EXPECT_TRUE(log.contains("td_quiblo"));
}

}  // namespace
}  // namespace engine
