// Shared set-up of the HUD tests: the controller's containers on a stage, a recording owner, a board and a countdown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/RecordingAnalytics.h"
#include "engine/display/Container.h"
#include "engine/random/SeededRandom.h"
#include "engine/store/MemoryStore.h"
#include "game/Gameboard.h"
#include "game/Hud.h"
#include "game/HudOwner.h"
#include "game/Timer.h"
#include "game/manager/AnalyticsManager.h"
#include "game/objects/TilePool.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace quiblo::testing {

// The HUD in the controller's containers (added to the stage in the
// controller's order) over fresh player data in a memory store, with the
// player in analytics group 37 (every experiment holds) and the tutorial
// done, in TIMED mode, unless a test says otherwise. The owner writes down what the HUD asks.
class HudTest : public ScreenTest, public HudOwner {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        store = &engine::services().setStore(std::make_unique<engine::MemoryStore>());
        analytics = &engine::services().setAnalytics(std::make_unique<engine::RecordingAnalytics>());
        engine::services().setRandom(std::make_unique<engine::SeededRandom>(7));
        store->save(GameData::USER_RECORD, {{"userGroup", 37}});
        TilePool::init(100, 25);
        newPlayerData();
        setMode(Constants::GAMEMODE_TIMED);
        AnalyticsManager::init();
        analytics->calls.clear();
    }

    void TearDown() override {
        hud.reset();
        board.reset();
        countdown.reset();
        layers.reset();
        ScreenTest::TearDown();
    }

    // Player data read again from the store, as at a start of the app.
    GameData& newPlayerData() {
        Common::Data = std::make_unique<GameData>();
        Common::Data->ShowTutorial = false;
        Common::Data->ShowTutorialPuzzle = false;
        return *Common::Data;
    }
    // The mode, with the level type of its first layers as the controller leaves it.
    void setMode(const std::string& mode) {
        data().changeGameMode(mode);
        Common::LevelType = mode == Constants::GAMEMODE_PUZZLE ? Common::LEVELTYPE_CHRISTMAS : Common::LEVELTYPE_DEFAULT;
    }
    GameData& data() { return *Common::Data; }

    // The controller's seven containers, in its order, on the stage.
    struct Layers {
        engine::Container bgBase, spriteBase, ui, uiswap, alwaysOnTop, nots, alerts;
    };

    // Builds the HUD on a stage of the given size, as the controller's start-up does.
    Hud& build(int w = 960, int h = 640) {
        hud.reset();
        board.reset();
        countdown.reset();
        layers.reset();
        setStageSize(w, h);
        layers = std::make_unique<Layers>();
        for (engine::Container* c : {&layers->bgBase, &layers->spriteBase, &layers->ui, &layers->uiswap,
                                     &layers->alwaysOnTop, &layers->nots, &layers->alerts}) {
            stage->addChild(*c);
        }
        countdown = std::make_unique<Timer>(true);
        countdown->setLength(Constants::TIMERSTART);
        board = std::make_unique<Gameboard>();
        board->init();
        layers->spriteBase.addChild(*board);
        hud = std::make_unique<Hud>(*this, Hud::Layers{layers->ui, layers->uiswap, layers->bgBase,
                                                       layers->alwaysOnTop});
        hud->initUI();
        hud->initBG();
        hud->updatePowerUps(true);
        return *hud;
    }

    // A board holding one layer written as text, drawn, at the centre of the design area.
    void putLayer(const std::vector<std::string>& rows) {
        board->reset();
        board->addLayer(levelOf(layerFromText(rows)));
        board->update(true);
        board->setScale(static_cast<float>(Constants::GAMEBOARDBASESCALE));
        board->resetPosition();
    }
    int topTiles() const { return static_cast<int>(board->getTopLayer()->tiles().size()); }

    // A texture of the generated atlas; a name it lacks fails the test.
    static engine::TextureRef tex(const std::string& name) {
        engine::TextureRef t = Assets::getTexture(name);
        EXPECT_NE(t, nullptr) << "no texture " << name;
        return t;
    }
    // Whether a button shows these two textures, up and down.
    static ::testing::AssertionResult shows(const GameButton& b, const std::string& up, const std::string& down) {
        if (b.upTexture() != tex(up)) return ::testing::AssertionFailure() << "up texture is not " << up;
        if (b.downTexture() != tex(down)) return ::testing::AssertionFailure() << "down texture is not " << down;
        return ::testing::AssertionSuccess();
    }
    // Where an object is drawn on the stage.
    engine::Rect drawn(const engine::DisplayObject& o) const { return o.getBounds(stage.get()); }

    // The analytics labels of every "game-powerup-used" report.
    std::vector<std::string> powerUpReports() const {
        std::vector<std::string> out;
        for (const auto& c : analytics->callsOf("web", "event")) {
            if (c["action"] == "game-powerup-used") out.push_back(c["label"]);
        }
        return out;
    }

    // --- HudOwner
    void hudShowAlert(const std::string& type) override { asked.push_back("alert " + type); }
    void hudPause() override { asked.push_back("pause"); }
    void hudUpdateMoves(int moves) override { asked.push_back("moves " + std::to_string(moves)); }
    Gameboard* hudGameboard() override { return board.get(); }
    Timer* hudTimer() override { return countdown.get(); }

    engine::MemoryStore* store = nullptr;
    engine::RecordingAnalytics* analytics = nullptr;
    std::unique_ptr<Layers> layers;
    std::unique_ptr<Timer> countdown;
    std::unique_ptr<Gameboard> board;
    std::unique_ptr<Hud> hud;
    std::vector<std::string> asked;
};

}  // namespace quiblo::testing
