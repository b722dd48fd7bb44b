// Remembered window state: round trip and damaged records.
#include "engine/app/WindowPrefs.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace {

using engine::WindowPrefs;

// Saves window preferences to an in-memory store and loads them back, then plants raw records to
// show which fields survive damage and that a failed save returns false and logs the reason.
TEST(WindowPrefs, RoundTrip) {
    engine::MemoryStore store;
    WindowPrefs p{1280, 720, true};
    ASSERT_TRUE(p.save(store));
    EXPECT_EQ(WindowPrefs::load(store), p);
    EXPECT_FALSE(WindowPrefs::load(store, "td_other").hasSize());
}

TEST(WindowPrefs, DamagedValuesAreDropped) {
    struct Case {
        const char* text;
        WindowPrefs expected;
    };
    // Width and height stand or fall together, while fullscreen is judged alone: 10 by 600 loads
    // as 0 by 0 but keeps its true flag. Wrong types are not converted, so "800" and 800.5 drop
    // the size and "yes" reads as false.
    const Case cases[] = {
        {R"({"width": 800, "height": 600, "fullscreen": false})", {800, 600, false}},
        {R"({"width": 10, "height": 600, "fullscreen": true})", {0, 0, true}},
        {R"({"width": -800, "height": 600})", {0, 0, false}},
        {R"({"width": 99999999999, "height": 600})", {0, 0, false}},
        {R"({"width": "800", "height": 600, "fullscreen": "yes"})", {0, 0, false}},
        {R"([1, 2, 3])", {0, 0, false}},
        {R"({"width": 800.5, "height": 600})", {0, 0, false}},
    };
    for (const Case& c : cases) {
        engine::MemoryStore store;
        // Raw text bypasses save(), which is how a damaged record gets in.
        store.setRawText(WindowPrefs::kRecord, c.text);
        EXPECT_EQ(WindowPrefs::load(store), c.expected) << c.text;
    }
}

TEST(WindowPrefs, UnparsableRecordAndFailedSave) {
    engine::LogCapture log;
    engine::MemoryStore store;
    store.setRawText(WindowPrefs::kRecord, "{not json");
    EXPECT_EQ(WindowPrefs::load(store), WindowPrefs{});
    store.failSaves("disk full");
    EXPECT_FALSE((WindowPrefs{800, 600, false}).save(store));
    EXPECT_TRUE(log.contains("disk full"));
}

}  // namespace
