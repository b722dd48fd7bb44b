// Shared set-up of the board, tile and timer tests: null services, phone scaling, the pool, text layers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/display/Stage.h"
#include "engine/input/TouchProcessor.h"
#include "engine/random/ScriptedRandom.h"
#include "engine/random/SeededRandom.h"
#include "engine/services/Services.h"
#include "engine/clock/VirtualClock.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/Gameboard.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/data/Level.h"
#include "game/objects/TilePool.h"

namespace quiblo::testing {

// A layer written as text, one row per grid line y, one token per cell x,
// the centre token being (0, 0): "." empty, "#" brick, a digit a tile of that
// value, a digit followed by "r" a rotating tile. No random tile is added.
inline LevelRecord layerFromText(const std::vector<std::string>& rows) {
    LevelRecord r;
    r.size = 0;
    r.negTiles = std::vector<std::vector<int>>{{0, 0}};
    const int h = static_cast<int>(rows.size());
    for (int row = 0; row < h; ++row) {
        std::istringstream in(rows[static_cast<size_t>(row)]);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        const int w = static_cast<int>(tokens.size());
        for (int col = 0; col < w; ++col) {
            const std::string& t = tokens[static_cast<size_t>(col)];
            const int x = col - w / 2;
            const int y = row - h / 2;
            if (t == ".") continue;
            if (t == "#") {
                r.brickTiles.push_back({x, y});
            } else {
                r.presetTiles.push_back({x, y, t[0] - '0', t.size() > 1 && t[1] == 'r'});
            }
        }
    }
    return r;
}

// The generated 1x atlas handed to Assets for the lifetime of this object.
// A missing atlas is a test failure (loaded() false), never a skip.
class GeneratedAtlas {
public:
    GeneratedAtlas() {
        const auto folder = std::filesystem::path(QUIBLO_RUNTIME_DIR) / "mobile-assets" / "1x";
        if (!std::filesystem::exists(folder)) {
            ADD_FAILURE() << "no generated atlas at " << folder;
            return;
        }
        assets_ = std::make_unique<engine::AssetManager>(1.0f);
        assets_->setBaseDirectory(QUIBLO_RUNTIME_DIR);
        assets_->enqueueFolder("mobile-assets/1x");
        assets_->loadQueue();
        Assets::loadManager(assets_.get());
    }
    ~GeneratedAtlas() {
        if (assets_) Assets::loadManager(nullptr);
    }
    GeneratedAtlas(const GeneratedAtlas&) = delete;
    GeneratedAtlas& operator=(const GeneratedAtlas&) = delete;
    bool loaded() const { return assets_ != nullptr; }

private:
    std::unique_ptr<engine::AssetManager> assets_;
};

inline LevelRecord sizedLayer(int size) {
    LevelRecord r;
    r.size = size;
    return r;
}

inline Level levelOf(const LevelRecord& record) {
    Level level;
    level.LevelData = std::make_shared<const LevelRecord>(record);
    return level;
}

// On the test's fresh runtime: null services with a virtual clock and a
// seeded random source, the phone layout's scale factors (TILERECT 144 x 72),
// a pool of 100 tiles. The board sits on a 960 x 640 stage at the centre of
// the game area, scale 1, and tap() is a finger down and up at a tile's drawn
// centre through the touch processor, so a tap reaches a tile only where the
// player's would.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        playStage = std::make_unique<engine::Stage>(960, 640);
        touches = std::make_unique<engine::TouchProcessor>(playStage.get());
        clock = &engine::services().setClock(std::make_unique<engine::VirtualClock>());
        engine::services().setRandom(std::make_unique<engine::SeededRandom>(1));
        Constants::setDeviceScaling(DeviceLayout::Phone);
        Common::LevelType = Common::LEVELTYPE_DEFAULT;
        TilePool::init(100, 25);
    }

    void TearDown() override {
        board.reset();
        touches.reset();
        playStage.reset();
    }

    engine::ScriptedRandom& scripted(std::vector<double> values = {}) {
        return engine::services().setRandom(std::make_unique<engine::ScriptedRandom>(std::move(values)));
    }

    void advance(double seconds) { GameJuggler::get().advanceTime(seconds); }

    // A board holding the given layers (top first), drawn, on the stage. Events
    // are recorded as "name" or "name argument"; "touch" only when recordTouches.
    Gameboard& makeBoard(const std::vector<LevelRecord>& layers) {
        board = std::make_unique<Gameboard>();
        board->init();
        for (const auto& r : layers) board->addLayer(levelOf(r));
        board->update(true);
        playStage->addChild(*board);
        board->resetPosition();
        events.clear();
        for (const char* name : {"score", "layerremoved", "groupremoved", "layerstuck", "touch", "badtouch"}) {
            board->setCallback(name, [this, n = std::string(name)](const CallbackArg& arg) {
                if (n == "touch" && !recordTouches) return;
                std::string e = n;
                if (const int* v = std::get_if<int>(&arg)) e += " " + std::to_string(*v);
                if (const std::string* s = std::get_if<std::string>(&arg)) e += " " + *s;
                events.push_back(e);
            });
        }
        return *board;
    }

    // Where the top-layer tile at (x, y) is drawn, in stage points.
    engine::Point drawnCentre(int x, int y) { return tileAt(x, y).localToGlobal({0, 0}); }

    // A finger down and up, without moving, at stage point p.
    void tapStage(engine::Point p) {
        touches->touchBegin(0, p.x, p.y);
        touches->advanceTime(0.016);
        touches->touchEnd(0, p.x, p.y);
        touches->advanceTime(0.016);
    }

    TileObject& tileAt(int x, int y) {
        TileObject* t = board->getTileAt(x, y, 0);
        EXPECT_NE(t, nullptr) << "no tile at (" << x << ", " << y << ")";
        return *t;
    }

    // A tap at the drawn centre of the top-layer tile at (x, y).
    void tap(int x, int y) { tapStage(drawnCentre(x, y)); }
    // The rule alone, without the hit test: for the few cases where that is the point.
    void select(int x, int y) { board->addSelection(tileAt(x, y)); }

    engine::VirtualClock* clock = nullptr;
    std::unique_ptr<engine::Stage> playStage;
    std::unique_ptr<engine::TouchProcessor> touches;
    std::unique_ptr<Gameboard> board;
    std::vector<std::string> events;
    bool recordTouches = false;
};

}  // namespace quiblo::testing
