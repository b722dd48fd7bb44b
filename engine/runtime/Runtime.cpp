// The current engine runtime and its scoped installation.
#include "engine/runtime/Runtime.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps one process-wide pointer to the current runtime. Each Scope saves the pointer it replaces
// and puts it back when it ends, so nested scopes behave as a stack, and current() reads its top.
// A runtime counts the scopes that name it and refuses to be destroyed while one is left.
Runtime* gCurrent = nullptr;

}  // namespace

Runtime::Runtime() = default;

// This body runs before any member is destroyed, so gCurrent already points here while they die.
// teardown_ dies last and then restores the pointer saved here.
Runtime::~Runtime() {
    if (scopes_ != 0) fatal("engine::Runtime destroyed while a Scope still installs it; end the Scope first");
    teardown_.restore = gCurrent;
    teardown_.armed = true;
    gCurrent = this;
}

Runtime::TeardownGuard::~TeardownGuard() {
    if (armed) gCurrent = restore;
}

bool Runtime::firstReport(std::string_view line) {
    std::lock_guard lock(reportMutex_);
    // The set compares with std::less<>, so a repeated line is found without building a string.
    if (reported_.find(line) != reported_.end()) return false;
    reported_.emplace(line);
    return true;
}

Runtime& Runtime::current() {
    if (gCurrent == nullptr) {
        fatal("no engine runtime is installed: build an engine::Runtime (or a quiblo::GameRuntime) and install it "
             "with its Scope before using services, fonts, transitions or logOnce");
    }
    return *gCurrent;
}

Runtime* Runtime::installed() { return gCurrent; }

Runtime::Scope::Scope(Runtime& runtime) : mine_(&runtime), previous_(gCurrent) {
    gCurrent = mine_;
    ++mine_->scopes_;
}

Runtime::Scope::Scope(std::nullptr_t) : mine_(nullptr), previous_(gCurrent) { gCurrent = nullptr; }

Runtime::Scope::~Scope() {
    if (gCurrent != mine_) fatal("engine::Runtime::Scope ended out of order; scopes end in reverse order of installation");
    gCurrent = previous_;
    if (mine_ != nullptr) --mine_->scopes_;
}

}  // namespace engine
