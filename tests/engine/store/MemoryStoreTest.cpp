// The in-memory store double: same rules as the file store, plus planted records and failing saves.
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Checks that the in-memory store keeps the file store's rules, so that tests using it see the
// same behaviour without a disk. setRawText plants text that save would not produce, while
// failLoads and failSaves switch on errors that last until stopFailing.
TEST(MemoryStore, PlantedBadRecordIsLoggedAndAbsent) {
    MemoryStore store;
    for (const char* text : {"", "{\"a\":", "[1]", "nonsense"}) {
        store.setRawText("td_quiblo", text);
        LogCapture log;
        EXPECT_FALSE(store.load("td_quiblo").has_value()) << text;
        EXPECT_TRUE(log.contains("\"td_quiblo\"")) << text;
    }
}

TEST(MemoryStore, ReadReportsWhatLoadLogs) {
    MemoryStore store;
    store.setRawText("td_user", "{\"userGroup\":");
    LogCapture log;
    StoreLoadResult r = store.read("td_user");
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error.find("td_user"), std::string::npos);
    EXPECT_EQ(log.lineCount(), 0);
}

TEST(MemoryStore, FailingLoadsReportTheReasonAndKeepTheRecord) {
    MemoryStore store;
    ASSERT_TRUE(store.save("td_quiblo", {{"Bank", 5}}).ok);
    store.failLoads("disk unreadable");
    StoreLoadResult r = store.read("td_quiblo");
    EXPECT_FALSE(r.data.has_value());
    EXPECT_NE(r.error.find("disk unreadable"), std::string::npos);
    // The failure applies to records that exist; a name never saved still reads as absent without
    // an error.
    EXPECT_FALSE(store.read("td_user").failed()) << "an absent record is still just absent";
    store.stopFailing();
    EXPECT_EQ(store.load("td_quiblo"), nlohmann::json({{"Bank", 5}}));
}

TEST(MemoryStore, FailingSavesChangeNothing) {
    MemoryStore store;
    ASSERT_TRUE(store.save("td_quiblo", {{"Bank", 1}}).ok);
    store.failSaves("disk full");
    StoreResult r = store.save("td_quiblo", {{"Bank", 2}});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "disk full");
    // Loads still work while saves fail, which shows that the refused value was not stored.
    EXPECT_EQ(store.load("td_quiblo"), nlohmann::json({{"Bank", 1}}));
    store.stopFailing();
    EXPECT_TRUE(store.save("td_quiblo", {{"Bank", 2}}).ok);
    // The kept text is compact JSON without spaces, so it can be compared exactly.
    EXPECT_EQ(*store.rawText("td_quiblo"), R"({"Bank":2})");
    // Counts attempts, not successes: one good save, one refused and one good again make 3.
    EXPECT_EQ(store.saveCount(), 3);
}

}  // namespace
}  // namespace engine
