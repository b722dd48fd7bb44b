// Shared set-up of the flow tests: the real Game on a headless app and the null platform, driven by taps and presses.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/AssetManager.h"
#include "engine/clock/VirtualClock.h"
#include "engine/display/Stage.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/services/Services.h"
#include "engine/text/FontRegistry.h"
#include "engine/ui/PanelStack.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/Game.h"
#include "game/Notification.h"
#include "game/Gameboard.h"
#include "game/Timer.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/data/LevelTable.h"
#include "game/manager/AnalyticsManager.h"
#include "game/ui/QuibloButton.h"
#include "../screens/ScreenTestSupport.h"

namespace quiblo::testing {

// One record of a fixture level table: `tiles` one-PIP tiles in a row from
// the centre (each tap clears one), `time` and `moves` as the table writes them.
struct FixtureLevel {
    int group;
    int level;
    int tiles = 1;
    int time = 0;     // 0: the field is left out
    int moves = 0;    // 0: the field is left out
    std::string extra;  // more fields, written as JSON members
};

inline std::string fixtureRecord(const FixtureLevel& l, int trackIndex) {
    std::string tiles;
    for (int i = 0; i < l.tiles; ++i) tiles += (i ? ", [" : "[") + std::to_string(i) + ", 0, 1]";
    std::string r = "{\"trackIndex\": " + std::to_string(trackIndex) + ", \"group\": " + std::to_string(l.group) +
                    ", \"level\": " + std::to_string(l.level) +
                    ", \"size\": 0, \"negTiles\": [[0, 0]], \"presetTiles\": [" + tiles + "]";
    if (l.time != 0) r += ", \"time\": " + std::to_string(l.time);
    if (l.moves != 0) r += ", \"moves\": " + std::to_string(l.moves);
    if (l.group >= 100) r += std::string(", \"groupName\": \"") + (l.group == 100 ? "TUT" : "XMAS") + "\"";
    if (l.group >= 100) r += ", \"color\": 100";
    else if (l.group >= 2) r += ", \"color\": " + std::to_string(l.group - 1);
    if (!l.extra.empty()) r += ", " + l.extra;
    return r + "}";
}

// A small table of the game's shape: a two-layer tutorial in each mode (the
// first with a skippable alert), timed groups 1 to 8 (group 1 two layers,
// group 8 ten, the others one; 3 s countdowns), puzzle group 101 with 25
// layers of three tiles and three moves.
inline std::string fixtureTable() {
    int track = 0;
    const auto list = [&track](const std::vector<FixtureLevel>& levels) {
        std::string out = "[";
        for (std::size_t i = 0; i < levels.size(); ++i) out += (i ? ",\n" : "\n") + fixtureRecord(levels[i], track++);
        return out + "]";
    };
    const std::string tutorialAlert =
        "\"tutorial\": true, \"time\": -1, \"alert\": {\"type\": \"tutorial\", \"header\": \"TUTORIAL\", "
        "\"message\": \"Welcome!\", \"skipLayer\": false, \"allowSkipAll\": true}";
    std::vector<FixtureLevel> tutorial = {{0, 0, 1, 0, 0, tutorialAlert}, {0, 1, 1, 0, 0, "\"tutorial\": true, \"time\": -1"}};
    std::vector<FixtureLevel> timed;
    for (int g = 1; g <= 8; ++g) {
        const int layers = g == 1 ? 2 : g == 8 ? 10 : 1;
        for (int l = 0; l < layers; ++l) timed.push_back({g, l, 1, 3000});
    }
    std::vector<FixtureLevel> puzzle = {{100, 0, 1, -1, 3, "\"tutorial\": true"}, {100, 1, 1, -1, 3, "\"tutorial\": true"}};
    for (int l = 0; l < 25; ++l) puzzle.push_back({101, l, 3, -1, 3});
    return "{\"alertTutorial\": " + list(tutorial) + ",\n\"inlineTutorial\": " + list(tutorial) +
           ",\n\"timed\": " + list(timed) + ",\n\"puzzle\": " + list(puzzle) + "}";
}

// Every flow test starts where a panel test does (null services with a
// virtual clock, the phone layout on a 960 x 640 stage, the generated 1x atlas
// and fonts), with the music loaded, and a headless app whose frames advance
// the game's juggler. launch() then makes the player
// data and the Game and runs frames until the start screen is up.
class FlowTest : public ScreenTest {
protected:
    struct Options {
        bool realTable = false;          // the shipped level table instead of the fixture
        bool puzzle = false;
        bool tutorialDone = true;        // a returning player, past both tutorials
        std::set<int> experiments = {};  // the experiments that hold; none by default
        std::function<void()> beforeGame;  // last changes to the player data
    };

    void SetUp() override {
        ScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // Sounds belong to the sound service of the test's own runtime.
        loader()->enqueueFolder("mobile-assets/mp3-tracks");
        loader()->loadQueue();
    }

    void TearDown() override {
        game.reset();
        app.reset();
        ScreenTest::TearDown();
    }

    // The player data, the experiments, the app and the Game, up to the start screen.
    void launch() { launch(Options()); }
    void launch(Options o) {
        const std::string table = (std::filesystem::path(QUIBLO_RUNTIME_DIR) / "mobile-assets" / LevelTable::FILE_NAME).string();
        if (o.realTable) {
            ASSERT_TRUE(Common::init(table)) << "no level table at " << table;
        } else {
            Common::Data = std::make_unique<GameData>();
            ASSERT_TRUE(Common::Data->loadLevelTableText(fixtureTable(), "fixture"));
        }
        GameData& d = *Common::Data;
        d.changeGameMode(o.puzzle ? Constants::GAMEMODE_PUZZLE : Constants::GAMEMODE_TIMED);
        if (o.tutorialDone) {
            d.ShowTutorial = d.ShowTutorialPuzzle = false;
            d.TutorialCompleted = d.TutorialCompletedPuzzle = true;
        }
        d.resetGroupIndex();
        if (o.beforeGame) o.beforeGame();
        d.savePlayerData();
        AnalyticsManager::init();
        setExperiments(o.experiments);

        engine::AppOptions options;
        options.headless = true;
        options.width = 960;
        options.height = 640;
        options.rememberWindow = false;
        options.juggler = &GameJuggler::get();
        app = std::make_unique<engine::App>(options);
        ASSERT_TRUE(app->ok());
        game = std::make_unique<Game>(*app);
        game->setReadyListener([this] { ++readyNotices; });
        game->loadAssets(*loader());
        for (int i = 0; i < 5 && !game->isReady(); ++i) app->runFrames(1);
        ASSERT_TRUE(game->isReady());
        frames(2);
    }

    // Only `on` hold, for every player (the user group is above 0).
    static void setExperiments(const std::set<int>& on) {
        AnalyticsManager::State& s = AnalyticsManager::state();
        if (s.attributes) s.attributes->userGroup = 50;
        for (auto& [id, e] : s.experiments) e.status = on.count(id) ? "success" : "inactive";
    }

    void frames(int n = 1, double seconds = 1.0 / 60) { app->runFrames(n, seconds); }

    // A tap at a stage point, through the app's touch path.
    void tapAt(engine::Point p) {
        app->touchBegin(0, p.x, p.y);
        frames(1);
        app->touchEnd(0, p.x, p.y);
        frames(1);
    }

    static bool shown(const engine::DisplayObject& o) {
        for (const engine::DisplayObject* p = &o; p != nullptr; p = p->parent()) {
            if (!p->visible()) return false;
        }
        return true;
    }

    // The visible buttons with this label, top-most last.
    void findButtons(const engine::DisplayObject& at, const std::string& label, std::vector<QuibloButton*>& out) {
        if (auto* b = dynamic_cast<const QuibloButton*>(&at); b && b->text() == label && shown(*b)) {
            out.push_back(const_cast<QuibloButton*>(b));
        }
        if (auto* c = dynamic_cast<const engine::Container*>(&at)) {
            for (int i = 0; i < c->numChildren(); ++i) findButtons(*c->getChildAt(i), label, out);
        }
    }
    QuibloButton* button(const std::string& label) {
        std::vector<QuibloButton*> found;
        findButtons(app->stage(), label, found);
        return found.empty() ? nullptr : found.back();
    }
    bool hasButton(const std::string& label) { return button(label) != nullptr; }

    engine::Point centreOf(const engine::DisplayObject& o) {
        const engine::Rect b = o.getBounds(&app->stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    // A press on the visible button with this label, where it is drawn.
    void press(const std::string& label) {
        QuibloButton* b = button(label);
        ASSERT_NE(b, nullptr) << "no visible button " << label << "; open: " << describeOpen();
        tapAt(centreOf(*b));
    }

    // The top layer's tile at a cell, where it is drawn.
    void tapTile(int x, int y) {
        TileObject* t = game->gameboard().getTileAt(x, y, 0);
        ASSERT_NE(t, nullptr) << "no tile at (" << x << ", " << y << ")";
        tapAt(t->localToGlobal({0, 0}));
    }
    // Taps the first `n` one-PIP tiles of a fixture layer, left to right.
    void tapTiles(int n) {
        for (int i = 0; i < n; ++i) tapTile(i, 0);
    }

    std::vector<std::string> openTypes() const {
        std::vector<std::string> out;
        for (const char* t : {"start", "addboosts", "addpips", "upgrades", "winner", "credits", "achievements",
                              "continue", "gameover", "paused", "tutorial", "quit-confirm", "restart-confirm",
                              "help-confirm", "newgame-confirm", "boost-warning", "achievement", "ok",
                              "redeem-code", "reward-failed", "gamemode-restrained-detected",
                              "gamemode-restrained", "rating-prompt", "rating", "rating-failed",
                              "rating-failed-nofollowup"}) {
            if (game->panels().isOpen(t)) out.push_back(t);
        }
        return out;
    }
    std::string describeOpen() const {
        std::string s;
        for (const std::string& t : openTypes()) s += (s.empty() ? "" : ", ") + t;
        return s.empty() ? "nothing" : s;
    }
    using Types = std::vector<std::string>;

    // The flags of Common against what is on screen.
    void expectFlagsTrue() {
        EXPECT_EQ(Common::isMenuActive, game->panels().isMenuActive());
        EXPECT_EQ(Common::isAlertActive, game->panels().isAlertActive());
        EXPECT_EQ(Common::isPaused, game->panels().isOpen("paused"));
    }

    // Draws a frame and writes it where QUIBLO_FLOW_SHOTS points, for looking at by eye.
    void screenshot(const std::string& name) {
        app->loop().requestRedraw();
        frames(1);
        if (const char* dir = std::getenv("QUIBLO_FLOW_SHOTS")) {
            EXPECT_TRUE(app->headlessRenderer()->savePng(std::string(dir) + "/" + name + ".png"));
        }
    }

    GameData& data() { return *Common::Data; }
    int group() { return data().CurrentGroupIndex; }
    int levelIndex() { return data().CurrentGroupLevelIndex; }
    bool playSceneShown() { return game->spriteBase().visible() && game->uiswap().visible() && game->ui().visible(); }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<Game> game;
    int readyNotices = 0;
};

}  // namespace quiblo::testing
