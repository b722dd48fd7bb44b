// The player's data on a real disk under bad reads and odd files: restored from the spare, or left
// on the disk untouched, and the game goes on.
#include "PlayerDataFixture.h"

#include "engine/store/FileStore.h"
#include "engine/store/WriteBehindStore.h"
#include "tests/engine/store/FaultyFileSystem.h"
#include "tests/engine/store/StoreFiles.h"
#include "tests/support/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using nlohmann::json;

namespace quiblo::testing {
namespace {

using engine::testing::readRaw;
using engine::testing::writeRaw;

// Plays on a real directory, spoils the files there, launches again and compares the player's
// progress. playSome() leaves a record and a spare with the same progress; useDisk() installs a
// new store on the same directory and so stands for a restart; settle() has to come before the
// files are looked at, since saves reach the disk later. Log lines and the files set aside show
// what the store did with a file it couldn't use.
std::vector<std::string> setAside(const engine::testing::TempDir& dir) { return engine::testing::setAsideIn(dir.path()); }

// What a player has built up: it must come back whole, or stay on the disk.
struct Progress {
    int bank = 0;
    int lastTimed = 0;
    int addtime = 0;
    std::vector<std::string> achievements;
};

Progress progressOf(const GameData& d) {
    Progress p{d.Bank, d.LastTimedGroupIndex, d.getPaidPowerUpCount("addtime"), {}};
    for (const auto& a : d.PlayerAchievements) p.achievements.push_back(a.id);
    return p;
}

bool operator==(const Progress& a, const Progress& b) {
    return a.bank == b.bank && a.lastTimed == b.lastTimed && a.addtime == b.addtime && a.achievements == b.achievements;
}

// GoogleTest calls this to print a Progress in a failed comparison. Achievements appear as a
// number, so two lists that differ in their ids alone print alike.
void PrintTo(const Progress& p, std::ostream* os) {
    *os << "bank " << p.bank << ", timed group " << p.lastTimed << ", addtime " << p.addtime << ", "
        << p.achievements.size() << " achievements";
}

class SaveSafety : public PlayerDataTest {
protected:
    // The desktop's store on the test's directory, optionally over a faulty disk.
    void useDisk(std::unique_ptr<engine::FileSystem> fs = nullptr) {
        // Dropped first, so that no game data built on the old store outlives it.
        Common::Data = nullptr;
        engine::services().setStore(
            std::make_unique<engine::WriteBehindStore>(std::make_unique<engine::FileStore>(dir().path(), std::move(fs))));
    }
    void settle() { EXPECT_TRUE(engine::services().store().flush().ok); }
    std::string record() const { return dir().sub("td_quiblo.json"); }
    std::string spare() const { return dir().sub("td_quiblo.json.spare"); }

    // A player with something to lose, written twice so the spare holds the same
    // progress (saves handed over together coalesce into one write).
    Progress playSome() {
        useDisk();
        GameData& d = launch();
        d.changeGameMode("TIMED");
        d.recordTutorialShown();
        d.setGroupIndex(5);
        d.updateBank(3321);
        d.redeemCoinPowerUp("addtime", 5);
        d.recordAchievement("unlock-blue");
        d.savePlayerData();
        // The first write must land before the next save is handed over; otherwise the spare could
        // miss this progress.
        settle();
        d.savePlayerData();
        Progress p = progressOf(d);
        settle();
        Common::Data = nullptr;
        return p;
    }

    // A fresh directory for every case of a table.
    void freshDirectory() { tmp_ = std::make_unique<engine::testing::TempDir>(); }
    const engine::testing::TempDir& dir() const { return *tmp_; }

private:
    // Present from the start for tests with a single case. After freshDirectory() the installed
    // store still has the old path until useDisk() runs, which playSome() does first.
    std::unique_ptr<engine::testing::TempDir> tmp_ = std::make_unique<engine::testing::TempDir>();
};

TEST_F(SaveSafety, ABadRecordComesBackFromTheSpareAndIsSetAsideWhole) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
        std::string kept;  // the bytes set aside; empty for what is not a file
    };
    // The length 6 is given because the literal holds a zero byte, at which a plain conversion
    // would stop. Opening a FIFO for reading normally waits for a writer, so that case also shows
    // that loading doesn't hang. ASSERT_EQ in a lambda leaves the lambda, not the test.
    const std::vector<Case> cases = {
        {"truncated", [](const std::string& p) { writeRaw(p, R"({"player":{"bank":43)"); }, R"({"player":{"bank":43)"},
        {"random bytes", [](const std::string& p) { writeRaw(p, std::string("\x9c\x00\xffq\x13{", 6)); },
         std::string("\x9c\x00\xffq\x13{", 6)},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, ""},
        {"a directory", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDirectory();
        const Progress before = playSome();
        // mkfifo() and mkdir() fail on a name that exists, so the record is removed first.
        std::filesystem::remove(record());
        c.spoil(record());

        useDisk();
        engine::LogCapture log;
        GameData& d = launch();
        EXPECT_EQ(progressOf(d), before);
        EXPECT_TRUE(log.contains("local storage load failed: ")) << log.text();
        EXPECT_TRUE(log.contains("spare")) << log.text();
        // One more save shows that the store writes again after the restore; the third start below
        // must find the bank up by 1.
        d.updateBank(1);
        d.savePlayerData();
        settle();
        std::vector<std::string> aside = setAside(dir());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(log.contains(dir().sub(aside[0]))) << "the log names the file: " << log.text();
        if (!c.kept.empty()) {
            EXPECT_EQ(readRaw(dir().sub(aside[0])), c.kept);
        }
        EXPECT_FALSE(log.contains("local storage save failed"));

        useDisk();
        Progress after = progressOf(launch());
        EXPECT_EQ(after.bank, before.bank + 1);
        EXPECT_EQ(after.achievements, before.achievements);
    }
}

TEST_F(SaveSafety, ADirectoryAtTheSparesNameStopsNoSave) {
    const Progress before = playSome();
    std::filesystem::remove(spare());
    ASSERT_EQ(mkdir(spare().c_str(), 0700), 0);
    useDisk();
    engine::LogCapture log;
    GameData& d = launch();
    EXPECT_EQ(progressOf(d), before);
    // 2 and 3 add up to the 5 checked at the next start, however the two saves are merged into
    // writes.
    d.updateBank(2);
    d.savePlayerData();
    d.updateBank(3);
    d.savePlayerData();
    settle();
    EXPECT_FALSE(log.contains("save failed")) << log.text();
    // The directory was moved out of the way, and the spare's name holds a file again.
    EXPECT_EQ(setAside(dir()).size(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(spare()));
    useDisk();
    EXPECT_EQ(launch().Bank, before.bank + 5);
}

TEST_F(SaveSafety, NeitherRecordNorSpareReadsTheGameStartsAfreshAndBothStayOnTheDisk) {
    playSome();
    writeRaw(record(), R"({"player":{"bank":4)");
    writeRaw(spare(), "not json either");
    useDisk();
    engine::LogCapture log;
    GameData& d = launch();
    EXPECT_EQ(d.Bank, 1000) << "a new player's grant";
    EXPECT_TRUE(d.PlayerAchievements.empty());
    settle();
    std::vector<std::string> aside = setAside(dir());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {readRaw(dir().sub(aside[0])), readRaw(dir().sub(aside[1]))};
    // The order in which the files are listed isn't relied on, so the contents are sorted before
    // they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"not json either", R"({"player":{"bank":4)"}));
    for (const auto& name : aside) EXPECT_TRUE(log.contains(dir().sub(name))) << log.text();
}

TEST_F(SaveSafety, AnIOErrorOnReadLeavesTheDiskUntouchedForTheNextStart) {
    const Progress before = playSome();
    // Kept to show byte for byte that nothing was written over the two files.
    const std::string recordBytes = readRaw(record());
    const std::string spareBytes = readRaw(spare());

    // The record's read fails; its spare reads.
    useDisk(std::make_unique<engine::testing::FaultyFileSystem>(engine::testing::FaultStep::Read, false, EIO));
    engine::LogCapture log;
    GameData& d = launch();
    EXPECT_EQ(progressOf(d), before) << "played on from the spare";
    // Several changes follow while the disk must stay as it is; the log has to carry one failure
    // line for them, not one for each.
    d.updateBank(50);
    d.setGroupIndex(6);
    d.recordAddBoostsShown();
    settle();
    const std::string saveLine = "local storage save failed: ";
    std::size_t first = log.text().find(saveLine);
    // Must stop on npos: npos + 1 wraps to 0, and the search below would start again from the
    // beginning.
    ASSERT_NE(first, std::string::npos) << log.text();
    EXPECT_EQ(log.text().find(saveLine, first + 1), std::string::npos) << log.text();
    EXPECT_EQ(readRaw(record()), recordBytes);
    EXPECT_EQ(readRaw(spare()), spareBytes);

    useDisk();  // the next start: the disk reads again
    // The 50 added in the session before is gone, but the older progress is whole because its
    // files were left alone.
    EXPECT_EQ(progressOf(launch()), before);
}

}  // namespace
}  // namespace quiblo::testing
