// The one owner of the game's run-wide state: configuration, shared state, assets, juggler, tile pool, managers.
#pragma once

#include <memory>
#include <optional>

#include "engine/anim/Juggler.h"
#include "engine/runtime/Runtime.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/devicedetails/DeviceInfo.h"
#include "game/manager/AdManager.h"
#include "game/manager/AnalyticsManager.h"
#include "game/manager/SoundManager.h"
#include "game/objects/TilePool.h"

namespace quiblo {

// Every hidden instance behind the game's static façades (Constants, Common,
// Assets, GameJuggler, TilePool, DeviceInfo, the managers) is a member here,
// inside an engine Runtime (services, fonts, transitions). A test builds a
// fresh one and throws it away; a program builds one at the top of main,
// before the app and the asset loader, and quitting is its destructor: the
// members end in reverse order of declaration (managers, the pool's tiles,
// the player data, the juggler, ... and the engine last), with this runtime
// current, so no teardown is ordered by hand.
//
//     quiblo::GameRuntime runtime;
//     quiblo::GameRuntime::Scope current(runtime);  // façades reach `runtime` until `current` ends
//     engine::AppOptions options;
//     options.juggler = &quiblo::GameJuggler::get();  // the app advances the game's clock
//     engine::App app(options);
//
// Scopes nest (the previous runtime, or none, is current again afterwards)
// and end in reverse order. A façade reached with no game runtime installed
// stops the program with a line saying so.
//
// A manager joins with a member and a one-line façade: declare its fields as
// `struct State` in its header, add `Manager::State manager;` below (after
// what it uses, since members end in reverse order), and in its .cpp
//     Manager::State& Manager::state() { return GameRuntime::current().manager; }
// The members are public for those one-line façades only; other code goes
// through the façades.
class GameRuntime {
public:
    GameRuntime();
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    engine::Runtime& engine() { return engine_; }

    // The installed runtime; stops the program when there is none.
    static GameRuntime& current();
    // The installed runtime, or nullptr.
    static GameRuntime* installed();

    // Makes a game runtime, and its engine runtime, current for its lifetime.
    // Scope(nullptr) installs neither, for checking that a path needs none.
    class Scope {
    public:
        explicit Scope(GameRuntime& runtime);
        explicit Scope(std::nullptr_t);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        engine::Runtime::Scope engine_;
        GameRuntime* mine_;
        GameRuntime* previous_;
    };

private:
    // Dies last but one: keeps this runtime's engine current through the
    // members' teardown, then puts the previous game runtime back.
    struct TeardownGuard {
        GameRuntime* restore = nullptr;
        bool armed = false;
        std::optional<engine::Runtime::Scope> engine;
        ~TeardownGuard();
    };

    engine::Runtime engine_;
    TeardownGuard teardown_;
    int scopes_ = 0;

public:
    Constants::State constants;
    Assets::State assets;
    engine::Juggler juggler;
    Common::State common;
    std::unique_ptr<DeviceInfo> deviceInfo;
    TilePool::State tilePool;
    // Managers, one line each.
    AnalyticsManager::State analytics;
    SoundManager::State sound;
    AdManager::State ads;  // after the sound, which it pauses around an ad
};

}  // namespace quiblo
