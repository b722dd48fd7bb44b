// The game's setting for a benchmark: a seeded random source, phone scaling and the asset folders loaded.
#pragma once

#include <initializer_list>
#include <memory>

#include "engine/assets/AssetManager.h"
#include "engine/random/SeededRandom.h"
#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Constants.h"

// Call with a game runtime current; the loader answers for Assets until it is dropped.
inline std::unique_ptr<engine::AssetManager> loadGameAssets(std::initializer_list<const char*> folders) {
    engine::services().setRandom(std::make_unique<engine::SeededRandom>(7));
    quiblo::Constants::setDeviceScaling(quiblo::DeviceLayout::Phone);
    auto assets = std::make_unique<engine::AssetManager>(1.0f);
    assets->setBaseDirectory(QUIBLO_RUNTIME_DIR);
    for (const char* folder : folders) assets->enqueueFolder(folder);
    assets->loadQueue();
    quiblo::Assets::loadManager(assets.get());
    return assets;
}
