// Arbitrary bytes as the level table: reading it and laying out the list of play must never
// crash, and every entry of the list names its record and its place.
#include "engine/core/Log.h"
#include "game/GameRuntime.h"
#include "game/data/LevelList.h"
#include "game/data/LevelTable.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;  // the log lines of bad records are expected
    quiblo::GameRuntime runtime;
    quiblo::GameRuntime::Scope current(runtime);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quiblo::LevelTable::parseRecord(text);

    quiblo::LevelList list;
    if (!list.loadLevelTableText(text, "fuzz.json")) {
        check(list.Levels.empty());
        return 0;
    }
    for (bool inlineTutorial : {false, true}) {
        list.loadLevelData(inlineTutorial);
        for (std::size_t i = 0; i < list.Levels.size(); ++i) {
            const quiblo::Level& level = list.Levels[i];
            check(level.LevelData != nullptr);
            check(level.LevelIndex == static_cast<int>(i));
            check(list.levelAt(static_cast<int>(i)) == &list.Levels[i]);
            check(list.getTimedLayer(level.GroupIndex, level.GroupLevelIndex) != nullptr);
        }
        check(list.levelAt(-1) == nullptr);
        check(list.levelAt(static_cast<int>(list.Levels.size())) == nullptr);
    }
    return 0;
}
