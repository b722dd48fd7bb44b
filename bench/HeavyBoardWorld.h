// What the board benchmarks share: null services, the phone's scaling, the generated 1x atlas and the level table.
#pragma once

#include <filesystem>
#include <memory>

#include "GameAssets.h"
#include "engine/assets/AssetManager.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/GameRuntime.h"
#include "game/data/GameData.h"
#include "game/data/LevelTable.h"
#include "game/objects/TilePool.h"

namespace quiblo::bench {

// Group 7 (all ten layers, sizes 5 to 8, green) is the heaviest stack the game builds.
inline constexpr int kHeavyGroup = 7;

// Sets up the platform the board runs on in a benchmark. `fromTable` is
// false when the runtime tree has no table holding the whole heavy group.
struct HeavyBoardWorld {
    GameRuntime runtime;  // the benchmarks' own, current for the whole program
    GameRuntime::Scope current{runtime};
    std::unique_ptr<engine::AssetManager> assets;
    bool fromTable = false;

    HeavyBoardWorld() {
        assets = loadGameAssets({"mobile-assets/1x"});
        Common::LevelType = Common::LEVELTYPE_GREEN;
        TilePool::init(100, 25);
        const std::filesystem::path table =
            std::filesystem::path(QUIBLO_RUNTIME_DIR) / "mobile-assets" / LevelTable::FILE_NAME;
        std::error_code ec;
        fromTable = std::filesystem::exists(table, ec) && Common::init(table.string()) &&
                    Common::Data->getTimedGroup(kHeavyGroup).size() == 10;
    }
};

}  // namespace quiblo::bench
