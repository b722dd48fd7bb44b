// Shared set-up of the panel tests: null services, phone scaling, the generated atlas and fonts, a stage with touches.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/clock/VirtualClock.h"
#include "engine/display/Stage.h"
#include "engine/display/ThreeSliceImage.h"
#include "engine/input/TouchProcessor.h"
#include "engine/services/Services.h"
#include "engine/text/FontRegistry.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/Menu.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/ui/QuibloButton.h"

namespace quiblo::testing {

// One gap on the 640-point-high stage.
inline constexpr double kGap = 640.0 / 36;

// Every panel test starts, on the fresh runtime the test main gives it, from a
// 960 x 640 stage with the phone layout (MENUBASESCALE 1), level type 0 (blue
// buttons, header 0x326FB7), fresh player data and the generated 1x atlas and
// fonts. The atlas is read once per program; its fonts are registered again in
// each test's runtime. A test that finds no generated assets fails.
class ScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (loader()) return;
        const std::filesystem::path dir = std::filesystem::path(QUIBLO_RUNTIME_DIR) / "mobile-assets";
        if (!std::filesystem::exists(dir / "1x") || !std::filesystem::exists(dir / "fonts-atlas")) return;
        loader() = std::make_unique<engine::AssetManager>(1.0f, &fonts());
        loader()->setBaseDirectory(QUIBLO_RUNTIME_DIR);
        loader()->enqueueFolder("mobile-assets/1x");
        loader()->enqueueFolder("mobile-assets/fonts-atlas");
        loader()->loadQueue();
    }

    void SetUp() override {
        ASSERT_NE(loader(), nullptr) << "no generated assets under " << QUIBLO_RUNTIME_DIR << "/mobile-assets";
        for (const char* name : {"FixedSysE", "FixedSys72Reg", "FixedSys48Reg", "FixedSys36Reg", "FixedSys28Reg",
                                 "FixedSys24Reg"}) {
            ASSERT_TRUE(fonts().contains(name)) << "font " << name << " was not generated";
            engine::FontRegistry::shared().registerFont(name, fonts().find(name));
        }
        clock = &engine::services().setClock(std::make_unique<engine::VirtualClock>());
        Assets::loadManager(loader().get());
        Constants::setDeviceScaling(DeviceLayout::Phone);
        setStageSize(960, 640);
        // The data sets the level type for its mode; the tests start from type 0.
        Common::Data = std::make_unique<GameData>();
        Common::LevelType = Common::LEVELTYPE_DEFAULT;
    }

    void TearDown() override {
        panel.reset();
        stage.reset();
        touches.reset();
    }

    static std::unique_ptr<engine::AssetManager>& loader() {
        static std::unique_ptr<engine::AssetManager> assets;
        return assets;
    }
    static engine::FontRegistry& fonts() {
        static engine::FontRegistry registry;
        return registry;
    }

    // The stage and the game's layout values for it; drops any panel shown.
    void setStageSize(int w, int h) {
        panel.reset();
        Constants::PLAYERWIDTH = w;
        Constants::PLAYERHEIGHT = h;
        Constants::centerGameArea(w, h);
        stage = std::make_unique<engine::Stage>(static_cast<float>(w), static_cast<float>(h));
        touches = std::make_unique<engine::TouchProcessor>(stage.get());
    }

    // Builds nothing itself: puts a built panel at the centre of the game area, as its owner does.
    template <class P>
    P& show(std::unique_ptr<P> built) {
        P& ref = *built;
        const GameRect::Center c = Constants::GAMEAREA.center();
        ref.setPosition(static_cast<float>(c.x), static_cast<float>(c.y));
        stage->addChild(ref);
        panel = std::move(built);
        return ref;
    }

    void touch(int id, engine::TouchPhase phase, engine::Point at) {
        touches->enqueue(id, phase, at);
        touches->advanceTime(1.0 / 60);
    }
    // The middle of an object as drawn on the stage.
    engine::Point centreOf(const engine::DisplayObject& o) const {
        const engine::Rect b = o.getBounds(stage.get());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // A tap where the object is drawn.
    void tap(const engine::DisplayObject& o) {
        const engine::Point p = centreOf(o);
        touch(0, engine::TouchPhase::Began, p);
        touch(0, engine::TouchPhase::Ended, p);
    }

    // Handlers that write what was pressed into `pressed`.
    ButtonHandler records(const std::string& what) {
        return [this, what] { pressed.push_back(what); };
    }
    ActionCallback recordsActions() {
        return [this](const std::string& action) { pressed.push_back(action); };
    }

    // A button's drawn centre x in the panel's space.
    static double centreX(const QuibloButton& b) { return b.x() + Menu::widthOf(b) / 2; }

    engine::VirtualClock* clock = nullptr;
    std::unique_ptr<engine::Stage> stage;
    std::unique_ptr<engine::TouchProcessor> touches;
    std::unique_ptr<engine::DisplayObject> panel;
    std::vector<std::string> pressed;
};

}  // namespace quiblo::testing
