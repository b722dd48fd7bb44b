// The game runtime: two whole game set-ups built, played and torn down back to back in either order.
#include "game/GameRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/AssetManager.h"
#include "engine/device/DeviceProfile.h"
#include "engine/device/EmulatedDevice.h"
#include "engine/display/Stage.h"
#include "engine/text/FontRegistry.h"
#include "game/Gameboard.h"
#include "game/Timer.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/data/LevelTable.h"
#include "game/manager/NotificationManager.h"

namespace quiblo {
namespace {

// Runs whole games one after another in one process and checks that nothing of one reaches the
// next. Constants, Common, TilePool and the other facades work on whichever GameRuntime is
// current; a Scope makes one current and puts the former back when it ends. expectFresh() has to
// run before launchAndTap(), which changes much of what it checks.
const std::filesystem::path kRuntimeDir = QUIBLO_RUNTIME_DIR;

struct Launch {
    const char* name;
    const char* deviceProfile;  // the device service's profile
    DeviceLayout layout;
    bool puzzle;
    int group;
    double menuScale;  // MENUBASESCALE the layout gives
};

// The two differ in platform, layout, mode, group and scale, so a value left over from one shows
// up in the other. Neither menu scale equals the 0.5 of a fresh runtime.
const Launch kLaunches[] = {
    {"android phone, timed group 1", "android-1920x1080", DeviceLayout::Phone, false, 1, 1.0},
    {"iPad tablet, puzzle group 101", "iPad5,3", DeviceLayout::Tablet, true, 101, 0.8},
};

// Whatever a runtime starts with, written out.
void expectFresh() {
    EXPECT_EQ(Common::Data, nullptr);
    EXPECT_EQ(Common::LevelType, -1);
    EXPECT_FALSE(Common::isPaused);
    EXPECT_FALSE(Common::isMenuActive);
    EXPECT_FALSE(Common::isAlertActive);
    EXPECT_FALSE(Constants::IOS);
    EXPECT_FALSE(Constants::GAMEMODE_RESTRAINED);
    EXPECT_EQ(Constants::PLAYERWIDTH, 960);
    EXPECT_DOUBLE_EQ(Constants::TILEBASESCALE, 0.5);
    EXPECT_DOUBLE_EQ(Constants::MENUBASESCALE, 0.5);
    EXPECT_EQ(Constants::TILERECT, (GameRect{3.5, 3.5, 96, 48}));
    EXPECT_DOUBLE_EQ(Assets::ASSETSCALEFACTOR, 1);
    EXPECT_EQ(Assets::manager(), nullptr);
    EXPECT_EQ(TilePool::count(), 0u);
    EXPECT_EQ(TilePool::created(), 0u);
    EXPECT_EQ(GameJuggler::get().size(), 0);
    EXPECT_DOUBLE_EQ(GameJuggler::get().elapsedTime(), 0);
    EXPECT_FALSE(AnalyticsManager::isInitialised());
    EXPECT_FALSE(engine::FontRegistry::shared().contains("FixedSys72Reg"));
    EXPECT_FALSE(engine::services().store().load(GameData::RECORD).has_value());
}

// What start-up and Game build, in their order, on the current runtime; then
// one tap through the app's touch path. The clock, the countdown, a delayed
// call and the pool are left running for the runtime's teardown.
void launchAndTap(const Launch& l) {
    // Must come before getDeviceDetails(), whose answer sets the platform flag and is checked
    // against the layout. The result of find() is dereferenced, so the name has to be a known
    // profile.
    engine::services().setDevice(std::make_unique<engine::EmulatedDevice>(*engine::DeviceProfile::find(l.deviceProfile)));
    const DeviceInfo& device = DeviceInfo::getDeviceDetails();
    EXPECT_EQ(device.iPad(), l.layout == DeviceLayout::Tablet);
    Constants::IOS = device.iOS();
    Constants::setDeviceScaling(l.layout);
    EXPECT_DOUBLE_EQ(Constants::MENUBASESCALE, l.menuScale);

    engine::AssetManager assets(1.0f);
    assets.setBaseDirectory(kRuntimeDir);
    assets.enqueueFolder("mobile-assets/1x");
    assets.enqueueFolder("mobile-assets/fonts-atlas");
    assets.loadQueue();
    Assets::loadManager(&assets);
    EXPECT_EQ(Assets::loadBitmapFonts(), 5);

    // Creates Common::Data, which is null until now; on failure the assertion returns before the
    // next line would use it.
    ASSERT_TRUE(Common::init((kRuntimeDir / "mobile-assets" / LevelTable::FILE_NAME).string()));
    Common::Data->changeGameMode(l.puzzle ? Constants::GAMEMODE_PUZZLE : Constants::GAMEMODE_TIMED);
    AnalyticsManager::init();
    NotificationManager::init();
    EXPECT_TRUE(AnalyticsManager::isInitialised());
    TilePool::init(100, 25);

    engine::AppOptions options;
    options.headless = true;
    options.width = 960;
    options.height = 640;
    options.rememberWindow = false;
    // The app drives the runtime's own juggler, so the frames run below also advance the game's
    // time and delayed calls.
    options.juggler = &GameJuggler::get();
    engine::App app(options);
    ASSERT_TRUE(app.ok());
    EXPECT_EQ(&app.juggler(), &GameJuggler::get());

    Gameboard board;
    board.init();
    app.stage().addChild(board);
    board.loadLevelGroup(l.group);
    board.resetPosition();
    board.update(true);
    std::vector<std::string> events;
    board.setCallback("touch", [&events](const CallbackArg&) { events.push_back("touch"); });
    Timer timer(true);
    timer.setLength(20000);
    timer.reset(true);
    // Not due within the five frames run here. The captured shared_ptr gives the pending call
    // memory that the teardown has to free.
    GameJuggler::get().delayCall(60, [kept = std::make_shared<int>(1)] {}).release();
    app.runFrames(3);

    // A tile of two or more PIPs: one tap selects it without completing a group.
    ASSERT_FALSE(board.layers().empty());
    const TileObject* target = nullptr;
    for (const auto& t : board.layers().front()->tiles()) {
        // There is no break, so the last tile that fits is the one tapped.
        if (!t->isBrick() && t->value() >= 2) target = t.get();
    }
    ASSERT_NE(target, nullptr);
    const engine::Point p = target->localToGlobal({0, 0});
    app.touches().touchBegin(0, p.x, p.y);
    app.runFrames(1);
    app.touches().touchEnd(0, p.x, p.y);
    app.runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"touch"}));
    EXPECT_EQ(board.selectedTile(), target);
    EXPECT_TRUE(timer.running());
    EXPECT_GT(GameJuggler::get().elapsedTime(), 0);
    EXPECT_GE(TilePool::created(), 100u);
    EXPECT_TRUE(engine::FontRegistry::shared().contains("FixedSys72Reg"));
    EXPECT_EQ(Common::LevelType, l.puzzle ? Common::LEVELTYPE_CHRISTMAS : Common::LEVELTYPE_DEFAULT);
    // Taken off the stage while both exist; board was declared after app and is destroyed before
    // it.
    board.removeFromParent();
}

TEST(GameRuntime, TwoWholeGamesBackToBackInEitherOrder) {
    ASSERT_TRUE(std::filesystem::is_directory(kRuntimeDir / "mobile-assets" / "1x")) << "no generated assets";
    // The test's own runtime, marked, must come back untouched.
    GameRuntime* outer = GameRuntime::installed();
    ASSERT_NE(outer, nullptr);
    // Neither launch leaves these values, and a fresh runtime doesn't start with them, so a write
    // that strays into this runtime would show.
    Common::LevelType = Common::LEVELTYPE_PINK;
    Constants::MENUBASESCALE = 0.25;

    // Both orders are run, so each set-up is tried as the first and as the second.
    for (const auto& order : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
        for (int i : order) {
            SCOPED_TRACE(kLaunches[i].name);
            GameRuntime runtime;
            // Declared after runtime, so it ends first and the former runtime is put back before
            // this one's destructor starts.
            GameRuntime::Scope current(runtime);
            expectFresh();
            launchAndTap(kLaunches[i]);
        }
    }

    EXPECT_EQ(GameRuntime::installed(), outer);
    EXPECT_EQ(Common::LevelType, Common::LEVELTYPE_PINK);
    EXPECT_DOUBLE_EQ(Constants::MENUBASESCALE, 0.25);
    EXPECT_EQ(Common::Data, nullptr);
    EXPECT_EQ(TilePool::created(), 0u);
}

TEST(GameRuntime, FacadesReadAndWriteTheCurrentRuntimesOwnCopy) {
    GameRuntime& outer = GameRuntime::current();
    Constants::TILERECT = GameRect{1, 2, 30, 40};
    // Writing one member through the facade changes the runtime's own copy: 30 becomes 60.
    Constants::TILERECT.width *= 2;
    Constants::GAMEAREA.x = -53.5;
    Common::isPaused = true;
    Common::Data = std::make_unique<GameData>();
    Common::Data->Bank = 7;
    EXPECT_EQ(outer.constants.TILERECT, (GameRect{1, 2, 60, 40}));
    // x is -53.5 and the width 960, so the centre is -53.5 + 480 = 426.5.
    EXPECT_DOUBLE_EQ(Constants::GAMEAREA.center().x, 426.5);
    EXPECT_TRUE(outer.common.isPaused);
    EXPECT_EQ(outer.common.Data->Bank, 7);
    {
        GameRuntime inner;
        GameRuntime::Scope current(inner);
        // The inner runtime has the default 96, not the 60 written outside.
        EXPECT_DOUBLE_EQ(Constants::TILERECT.width, 96);
        EXPECT_FALSE(Common::isPaused);
        EXPECT_FALSE(Common::Data);
    }
    EXPECT_DOUBLE_EQ(Constants::TILERECT.width, 60);
    EXPECT_EQ(Common::Data.get(), outer.common.Data.get());
}

TEST(GameRuntimeDeathTest, AFacadeWithoutARuntimeStopsWithALineSayingSo) {
    // This style starts the test program afresh for the child instead of just forking, which
    // matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty Scope takes the runtime away in the child process; the parent keeps its own.
    EXPECT_DEATH(
        {
            GameRuntime::Scope none(nullptr);
            TilePool::count();
        },
        "no game runtime is installed");
    // Reading a constant has to stop as well: initialising a double forces the facade's
    // conversion, and the cast to void keeps the unused variable from raising a warning.
    EXPECT_DEATH(
        {
            GameRuntime::Scope none(nullptr);
            double scale = Constants::TILEBASESCALE;
            (void)scale;
        },
        "no game runtime is installed");
}

}  // namespace
}  // namespace quiblo
