// The log capture used by every test that checks a logged line.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureCollectsLinesAndRestoresOnExit) {
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::log("menu not found");
        EXPECT_TRUE(inner.contains("menu not found"));
        EXPECT_EQ(inner.lineCount(), 1);
    }
    engine::log("alert not found");
    EXPECT_EQ(outer.text(), "alert not found\n");
}
