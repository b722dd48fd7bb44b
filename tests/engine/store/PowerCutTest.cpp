// The store under power cuts: at a random step in the middle of saves the disk loses everything
// not yet durable; after every cut the record read back is the last finished save or the one in flight, whole.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/FileStore.h"
#include "tests/engine/store/RecordingFileSystem.h"

namespace engine {
namespace {

using nlohmann::json;
using testing::RecordingFileSystem;

const std::string kDir = "/data";

// Each generation's padding has its own length and letter, so a record mixing
// two saves, or cut short, cannot pass for one.
json generation(int64_t gen) {
    std::string pad(static_cast<std::size_t>(300 + (gen * 977) % 900), static_cast<char>('a' + gen % 26));
    return {{"gen", gen}, {"pad", pad}, {"player", {{"bank", gen * 2}}}};
}

std::optional<int64_t> wholeGeneration(const std::optional<json>& record) {
    if (!record || !record->contains("gen") || !(*record)["gen"].is_number_integer()) return std::nullopt;
    int64_t gen = (*record)["gen"].get<int64_t>();
    if (*record != generation(gen)) return std::nullopt;
    return gen;
}

// One way of saving a record onto the disk; the store's own, and two careless ones
// that show the disk double catches what it must.
using Saver = std::function<bool(FileSystem&, FileStore&, const json&)>;

struct Outcome {
    int cuts = 0;
    int torn = 0;          // read back neither whole old nor whole new
    int lostFinished = 0;  // a save that had returned success was gone
    int errors = 0;        // the read reported a problem
    int landed = 0;        // the save in flight at the cut had reached the disk whole
};

Outcome cutRepeatedly(int cuts, uint64_t seed, const Saver& save) {
    RecordingFileSystem disk(kDir);
    SeededRandom random(seed);
    {
        auto fs = disk.mount();
        FileStore store(kDir, disk.mount());
        if (!save(*fs, store, generation(0))) ADD_FAILURE() << "first save failed";
    }
    Outcome out;
    int64_t finished = 0;
    for (; out.cuts < cuts; ++out.cuts) {
        // A new boot: a new store over what the disk kept.
        auto fs = disk.mount();
        FileStore store(kDir, disk.mount());
        StoreLoadResult read = store.read("td_quiblo");
        std::optional<int64_t> gen = wholeGeneration(read.data);
        if (read.failed()) ++out.errors;
        if (!gen || *gen > finished + 1) {
            ++out.torn;
            gen = finished;
        } else if (*gen < finished) {
            ++out.lostFinished;
        } else if (*gen == finished + 1) {
            ++out.landed;
        }
        finished = *gen;
        // The power goes somewhere in the next one to four saves.
        disk.cutAfter(1 + static_cast<int>(random.next() * 40));
        for (int64_t next = finished + 1; !disk.powerLost(); ++next) {
            if (save(*fs, store, generation(next))) finished = next;
        }
        disk.reboot(random);
    }
    return out;
}

TEST(PowerCut, EveryRecordReadBackIsTheOldOrTheNewOneWhole) {
    LogCapture quiet;
    Outcome out = cutRepeatedly(1200, 20261223, [](FileSystem&, FileStore& store, const json& record) {
        return store.save("td_quiblo", record).ok;
    });
    EXPECT_EQ(out.cuts, 1200);
    EXPECT_EQ(out.torn, 0);
    EXPECT_EQ(out.lostFinished, 0);
    EXPECT_EQ(out.errors, 0);
    // Cuts fell on both sides of the instant a save takes effect.
    EXPECT_GT(out.landed, 10);
}

TEST(PowerCut, LeftoversOfCutSavesDoNotPileUp) {
    LogCapture quiet;
    RecordingFileSystem disk(kDir);
    SeededRandom random(7);
    for (int boot = 0; boot < 200; ++boot) {
        FileStore store(kDir, disk.mount());
        store.read("td_quiblo");
        disk.cutAfter(1 + static_cast<int>(random.next() * 30));
        for (int64_t gen = 0; !disk.powerLost(); ++gen) store.save("td_quiblo", generation(gen));
        disk.reboot(random);
    }
    FileStore store(kDir, disk.mount());
    store.save("td_quiblo", generation(1));
    EXPECT_EQ(disk.names(), (std::vector<std::string>{"td_quiblo.json", "td_quiblo.json.spare"}));
}

// The disk double must see the faults a power-cut test is for; otherwise a pass means nothing.
TEST(PowerCut, TheDiskCatchesCarelessSaves) {
    LogCapture quiet;
    const std::string path = kDir + "/td_quiblo.json";
    struct Careless {
        const char* name;
        Saver save;
        bool tears;  // else: loses finished saves
    };
    const std::vector<Careless> cases = {
        {"replaced in two steps, removed then created",
         [&](FileSystem& fs, FileStore&, const json& r) {
             bool existed = false;
             return fs.removeFile(path).empty() && fs.createFileSynced(path, r.dump(), existed).empty() &&
                    fs.syncDirectory(kDir).empty();
         },
         true},
        {"renamed into place without syncing the directory",
         [&](FileSystem& fs, FileStore&, const json& r) {
             bool existed = false;
             fs.removeFile(path + ".new");
             return fs.createFileSynced(path + ".new", r.dump(), existed).empty() && fs.rename(path + ".new", path).empty();
         },
         false},
    };
    for (const Careless& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out = cutRepeatedly(300, 99, c.save);
        EXPECT_GT(c.tears ? out.torn : out.lostFinished, 0);
    }
}

}  // namespace
}  // namespace engine
