// The colour tables of the level types and the app-wide flags.
#include <gtest/gtest.h>

#include "game/Common.h"

namespace quiblo {
namespace {

// Common::LevelType is shared state that both getters read, so setting it is all the setup a row
// needs; it is left at 99 after the last row.
TEST(Common, LevelTypeColours) {
    struct Case {
        int type;
        const char* name;
        uint32_t code;
    };
    // Types -1, 8 and 99 fall back to the blue of type 0, while 100 has its own entry far from 0
    // to 7, so the lookup cannot be a plain array index.
    const Case cases[] = {
        {-1, "blue", 0x326FB7},      {0, "blue", 0x326FB7},       {1, "orange", 0xD37C28}, {2, "aqua", 0x06918C},
        {3, "pink", 0xD45B8C},       {4, "purple", 0x73489D},     {5, "green", 0x0A9347},  {6, "red", 0xA11E21},
        {7, "gray", 0x85858E},       {100, "christmas", 0x9E3333}, {8, "blue", 0x326FB7},  {99, "blue", 0x326FB7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Common::LevelType = c.type;
        EXPECT_EQ(Common::getLevelTypeColor(), c.name);
        EXPECT_EQ(Common::getLevelTypeColorCode(), c.code);
    }
}

}  // namespace
}  // namespace quiblo
