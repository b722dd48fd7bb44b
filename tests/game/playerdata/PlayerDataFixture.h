// The player-data tests' doubles on the test's fresh runtime: an empty
// in-memory store, a virtual clock and a scripted random source.
#pragma once

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/analytics/RecordingAnalytics.h"
#include "engine/notifications/RecordingNotifications.h"
#include "engine/random/ScriptedRandom.h"
#include "engine/services/Services.h"
#include "engine/clock/VirtualClock.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/data/GameData.h"
#include "game/manager/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace quiblo::testing {

// Installs fresh engine doubles before each test and gives ways to launch a game on them and to
// look into its saved record. The services hold the doubles, while the pointers below let a test
// script or inspect them. Stored data must be planted before launch(), because GameData loads it
// as it is built.
class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = &engine::services().setStore(std::make_unique<engine::MemoryStore>());
        clock = &engine::services().setClock(std::make_unique<engine::VirtualClock>());
        random = &engine::services().setRandom(std::make_unique<engine::ScriptedRandom>());
        analytics = &engine::services().setAnalytics(std::make_unique<engine::RecordingAnalytics>());
        notifications = &engine::services().setNotifications(std::make_unique<engine::RecordingNotifications>());
    }

    // Starts the game's data as a launch does.
    GameData& launch() {
        // The previous GameData is destroyed here, so references from an earlier launch() must not
        // be used any more.
        Common::Data = std::make_unique<GameData>();
        return *Common::Data;
    }

    nlohmann::json stored() {
        auto r = store->load(GameData::RECORD);
        return r ? *r : nlohmann::json();
    }

    // Needs a saved record: value() throws on the null json that stored() gives without one.
    nlohmann::json storedPlayer() { return stored().value("player", nlohmann::json()); }

    void plantPlayer(const nlohmann::json& player, bool firstRun = true) {
        nlohmann::json rec = {{"player", player}};
        // The key is left out, rather than stored as false, when firstRun is not wanted.
        if (firstRun) rec["firstRun"] = true;
        store->save(GameData::RECORD, rec);
    }

    // Set by SetUp(). A test that installs another store can't reach that one through this
    // pointer.
    engine::MemoryStore* store = nullptr;
    engine::VirtualClock* clock = nullptr;
    engine::ScriptedRandom* random = nullptr;
    engine::RecordingAnalytics* analytics = nullptr;
    engine::RecordingNotifications* notifications = nullptr;
};

}  // namespace quiblo::testing
