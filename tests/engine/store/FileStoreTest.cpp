// The file store: round trips, bad records on disk, injected faults, unwritable directories.
#include "engine/store/FileStore.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/store/FaultyFileSystem.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;
using testing::FaultStep;
using testing::FaultyFileSystem;
using testing::TempDir;

void writeRaw(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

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
    EXPECT_FALSE(std::ifstream(reopened.pathOf("td_quiblo") + ".spare").good()) << "no temporary file is left";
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
    EXPECT_TRUE(store.remove("td_quiblo").ok);
    EXPECT_FALSE(store.load("td_quiblo").has_value());
    EXPECT_TRUE(store.remove("td_quiblo").ok);
}

struct BadRecord {
    const char* name;
    std::string text;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadRecord& c, std::ostream* os) { *os << c.name; }


class FileStoreBadRecord : public ::testing::TestWithParam<BadRecord> {};

TEST_P(FileStoreBadRecord, IsLoggedNamingTheRecordAndTreatedAsAbsent) {
    TempDir dir;
    FileStore store(dir.path());
    writeRaw(store.pathOf("td_quiblo"), GetParam().text);
    LogCapture log;
    EXPECT_FALSE(store.load("td_quiblo").has_value());
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("\"td_quiblo\"")) << log.text();
    // A later save replaces the bad record.
    ASSERT_TRUE(store.save("td_quiblo", kNew).ok);
    EXPECT_EQ(store.load("td_quiblo"), kNew);
}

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
    writeRaw(store.pathOf("td_quiblo"), R"({"player":"not an object","firstRun":17})");
    auto loaded = store.load("td_quiblo");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE((*loaded)["player"].is_string());
}

TEST(FileStore, RefusesRecordNamesThatCouldLeaveTheDirectory) {
    TempDir dir;
    FileStore store(dir.sub("data"));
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
    StoreResult r = store.save("td_quiblo", json::array({1, 2}));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

struct Fault {
    const char* name;
    FaultStep step;
    bool everyTime;
    int err;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }


class FileStoreFault : public ::testing::TestWithParam<Fault> {};

TEST_P(FileStoreFault, LastGoodRecordStillLoads) {
    const Fault& f = GetParam();
    TempDir dir;
    // Two good saves, so the failing one writes into the spare left by the first.
    ASSERT_TRUE(FileStore(dir.path()).save("td_quiblo", {{"older", true}}).ok);
    ASSERT_TRUE(FileStore(dir.path()).save("td_quiblo", kOld).ok);

    auto faulty = std::make_unique<FaultyFileSystem>(f.step, f.everyTime, f.err);
    FaultyFileSystem& fs = *faulty;
    FileStore store(dir.path(), std::move(faulty));
    StoreResult first = store.save("td_quiblo", kNew);
    EXPECT_FALSE(first.ok);
    EXPECT_FALSE(first.error.empty());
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
    EXPECT_EQ(second.ok, !f.everyTime) << second.error;
    EXPECT_EQ(FileStore(dir.path()).load("td_quiblo"), (f.everyTime && f.step != FaultStep::DirectoryFsync) ? kOld : kNew);
    EXPECT_FALSE(std::ifstream(store.pathOf("td_quiblo") + ".prev").good()) << "no second name is left";
}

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
                      Fault{"RenameOnce", FaultStep::Rename, false, EXDEV},
                      Fault{"RenameAlways", FaultStep::Rename, true, EACCES},
                      Fault{"DirectoryFsyncOnce", FaultStep::DirectoryFsync, false, EIO},
                      Fault{"DirectoryFsyncAlways", FaultStep::DirectoryFsync, true, EIO}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileStore, SaveWithoutHardLinksStillWorks) {
    TempDir dir;
    FileStore store(dir.path(), std::make_unique<FaultyFileSystem>(FaultStep::Link, true, EPERM));
    ASSERT_TRUE(store.save("td_quiblo", kOld).ok);
    ASSERT_TRUE(store.save("td_quiblo", kNew).ok);
    EXPECT_EQ(FileStore(dir.path()).load("td_quiblo"), kNew);
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(FileStore, ReplacedFileBecomesTheNextSpareAndIsReused) {
    TempDir dir;
    FileStore store(dir.path());
    const std::string path = store.pathOf("td_quiblo");
    ASSERT_TRUE(store.save("td_quiblo", kOld).ok);
    ino_t first = inodeOf(path);
    ASSERT_TRUE(store.save("td_quiblo", kNew).ok);
    ino_t second = inodeOf(path);
    EXPECT_NE(first, second);
    EXPECT_EQ(inodeOf(path + ".spare"), first);
    ASSERT_TRUE(store.save("td_quiblo", {{"third", true}}).ok);
    EXPECT_EQ(inodeOf(path), first) << "the spare was written in place and renamed";
    EXPECT_EQ(inodeOf(path + ".spare"), second);
    EXPECT_EQ(store.load("td_quiblo"), json({{"third", true}}));
}

// What an interrupted save (or a person) may leave next to the record.
enum class Leftover { PrevLinksCurrent, PrevIsOnlyName, SpareLinksCurrent, PrevAndSpareLinkCurrent };

void PrintTo(Leftover l, std::ostream* os) {
    const char* names[] = {"PrevLinksCurrent", "PrevIsOnlyName", "SpareLinksCurrent", "PrevAndSpareLinkCurrent"};
    *os << names[static_cast<int>(l)];
}

class FileStoreLeftover : public ::testing::TestWithParam<Leftover> {};

TEST_P(FileStoreLeftover, IsSettledWithoutEverWritingIntoTheCurrentRecord) {
    TempDir dir;
    FileStore plain(dir.path());
    const std::string path = plain.pathOf("td_quiblo");
    ASSERT_TRUE(plain.save("td_quiblo", kOld).ok);
    switch (GetParam()) {
        case Leftover::PrevLinksCurrent: ASSERT_EQ(link(path.c_str(), (path + ".prev").c_str()), 0); break;
        case Leftover::PrevIsOnlyName: writeRaw(path + ".prev", "{\"older\":1}"); break;
        case Leftover::SpareLinksCurrent: ASSERT_EQ(link(path.c_str(), (path + ".spare").c_str()), 0); break;
        case Leftover::PrevAndSpareLinkCurrent:
            ASSERT_EQ(link(path.c_str(), (path + ".prev").c_str()), 0);
            ASSERT_EQ(link(path.c_str(), (path + ".spare").c_str()), 0);
            break;
    }
    // A save that fails at its rename must leave the old record exactly as it was:
    // had the spare been another name of it, writing the spare would have changed it.
    FileStore failing(dir.path(), std::make_unique<FaultyFileSystem>(FaultStep::Rename, true, EIO));
    EXPECT_FALSE(failing.save("td_quiblo", kNew).ok);
    EXPECT_EQ(plain.load("td_quiblo"), kOld);
    ASSERT_TRUE(plain.save("td_quiblo", kNew).ok);
    EXPECT_EQ(plain.load("td_quiblo"), kNew);
    EXPECT_FALSE(std::ifstream(path + ".prev").good());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileStoreLeftover,
                         ::testing::Values(Leftover::PrevLinksCurrent, Leftover::PrevIsOnlyName,
                                           Leftover::SpareLinksCurrent, Leftover::PrevAndSpareLinkCurrent));

TEST(FileStore, SpareThatIsASymbolicLinkIsNeverWrittenThrough) {
    TempDir dir;
    FileStore store(dir.sub("data"));
    ASSERT_TRUE(store.save("td_quiblo", kOld).ok);
    writeRaw(dir.sub("outside.txt"), "keep me");
    ASSERT_EQ(symlink(dir.sub("outside.txt").c_str(), (store.pathOf("td_quiblo") + ".spare").c_str()), 0);
    EXPECT_FALSE(store.save("td_quiblo", kNew).ok);
    std::ifstream outside(dir.sub("outside.txt"));
    std::string content((std::istreambuf_iterator<char>(outside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "keep me");
    EXPECT_EQ(store.load("td_quiblo"), kOld);
    ASSERT_TRUE(store.save("td_quiblo", kNew).ok) << "the planted link was removed";
    EXPECT_EQ(store.load("td_quiblo"), kNew);
}

TEST(FileStore, FailedSaveLeavesNoTemporaryFileBehind) {
    TempDir dir;
    FileStore store(dir.path(), std::make_unique<FaultyFileSystem>(FaultStep::WriteHalfway, true, ENOSPC));
    EXPECT_FALSE(store.save("td_quiblo", kNew).ok);
    EXPECT_FALSE(std::ifstream(store.pathOf("td_quiblo") + ".spare").good());
}

TEST(FileStore, UnreadableRecordIsLoggedAndAbsent) {
    TempDir dir;
    ASSERT_TRUE(FileStore(dir.path()).save("td_quiblo", kOld).ok);
    FileStore store(dir.path(), std::make_unique<FaultyFileSystem>(FaultStep::OpenForRead, true, EACCES));
    LogCapture log;
    EXPECT_FALSE(store.load("td_quiblo").has_value());
    EXPECT_TRUE(log.contains("\"td_quiblo\"")) << log.text();
}

TEST(FileStore, DirectoryThatCannotBeCreatedFailsEverySave) {
    TempDir dir;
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
    ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
    StoreResult r = store.save("td_quiblo", kNew);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(store.load("td_quiblo"), kOld);
    chmod(dir.path().c_str(), 0700);
}

TEST(FileStore, OversizedRecordFileIsRefusedOnLoad) {
    TempDir dir;
    FileStore store(dir.path());
    writeRaw(store.pathOf("td_quiblo"), "{\"pad\":\"" + std::string(KeyValueStore::kMaxRecordBytes, 'x') + "\"}");
    LogCapture log;
    EXPECT_FALSE(store.load("td_quiblo").has_value());
    EXPECT_TRUE(log.contains("td_quiblo"));
}

}  // namespace
}  // namespace engine
