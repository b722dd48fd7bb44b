// The current game runtime, its scoped installation and its teardown.
#include "game/GameRuntime.h"

#include "engine/core/Log.h"
#include "game/data/GameData.h"

namespace quiblo {
namespace {

// Raw pointer, null until a Scope or a runtime's destructor sets it; constructing a GameRuntime
// does not install it.
GameRuntime* gCurrent = nullptr;

}  // namespace

GameRuntime::GameRuntime() = default;

GameRuntime::~GameRuntime() {
    // Ending here would leave that Scope's mine_ dangling, and its destructor writes through
    // mine_.
    if (scopes_ != 0) {
        engine::fatal("quiblo::GameRuntime destroyed while a Scope still installs it; end the Scope first");
    }
    teardown_.restore = gCurrent;
    teardown_.armed = true;
    gCurrent = this;
    // teardown_ is declared before the state members, so this engine scope outlives them.
    teardown_.engine.emplace(engine_);
    // The members end after this body, while this runtime and its engine are current.
}

GameRuntime::TeardownGuard::~TeardownGuard() {
    engine.reset();
    // Unarmed when construction fails part way, because the destructor body that arms it did not
    // run; gCurrent then stays as it was.
    if (armed) gCurrent = restore;
}

GameRuntime& GameRuntime::current() {
    if (gCurrent == nullptr) {
        engine::fatal("no game runtime is installed: build a quiblo::GameRuntime and install it with GameRuntime::Scope "
             "before using Constants, Common, Assets, GameJuggler, TilePool, DeviceInfo or the managers");
    }
    return *gCurrent;
}

GameRuntime* GameRuntime::installed() { return gCurrent; }

GameRuntime::Scope::Scope(GameRuntime& runtime) : engine_(runtime.engine_), mine_(&runtime), previous_(gCurrent) {
    gCurrent = mine_;
    ++mine_->scopes_;
}

GameRuntime::Scope::Scope(std::nullptr_t) : engine_(nullptr), mine_(nullptr), previous_(gCurrent) { gCurrent = nullptr; }

GameRuntime::Scope::~Scope() {
    // Restoring previous_ is right only while this scope is the innermost one.
    if (gCurrent != mine_) engine::fatal("quiblo::GameRuntime::Scope ended out of order; scopes end in reverse order");
    gCurrent = previous_;
    if (mine_ != nullptr) --mine_->scopes_;
}

}  // namespace quiblo
