// Every test program starts here: SDL's dummy drivers unless the caller chose
// others, so a test run straight from the build tree never opens a window or
// the sound card by accident; and a fresh game runtime around every test, so
// no test sees what another left in the services, registries or game state.
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "game/GameRuntime.h"

namespace {

// Built before the test's fixture and thrown away after it.
class FreshRuntimePerTest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        runtime_.emplace();
        scope_.emplace(*runtime_);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        scope_.reset();
        runtime_.reset();
    }

private:
    std::optional<quiblo::GameRuntime> runtime_;
    std::optional<quiblo::GameRuntime::Scope> scope_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRuntimePerTest);
    return RUN_ALL_TESTS();
}
