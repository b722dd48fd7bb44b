// The registry: doubles installed by default, setters swapping one service.
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"
#include "engine/lifecycle/NullLifecycle.h"
#include "engine/random/ScriptedRandom.h"
#include "engine/clock/VirtualClock.h"

namespace engine {
namespace {

// Checks the registry through which code reaches the engine's services. A null install puts in
// doubles, a setter swaps a single service, and another null install undoes the swap. Completions
// of HTTP calls wait until they are delivered.
TEST(Services, NullInstallUsesDoublesThatTouchNothing) {
    Services::installNull();
    EXPECT_NE(dynamic_cast<VirtualClock*>(&services().clock()), nullptr);
    EXPECT_NE(dynamic_cast<MemoryStore*>(&services().store()), nullptr);
    EXPECT_NE(dynamic_cast<NullLifecycle*>(&services().lifecycle()), nullptr);
    EXPECT_TRUE(services().device().isEmulated());
    EXPECT_EQ(services().device().manufacturer(), "Android Linux");
}

TEST(Services, SetterAnswersTheNewServiceTyped) {
    // The setter answers the concrete type, so the test can read the count without a cast. Do not
    // use the reference after the next install, which replaces this service.
    auto& random = services().setRandom(std::make_unique<ScriptedRandom>(std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(services().random().next(), 0.25);
    EXPECT_EQ(random.consumed(), 1u);
    Services::installNull();
    EXPECT_EQ(dynamic_cast<ScriptedRandom*>(&services().random()), nullptr);
}

TEST(Services, NullHttpAnswersRefusedOnDelivery) {
    int calls = 0;
    HttpError seen = HttpError::None;
    services().http().post("https://example.invalid/", {}, "{}", [&](const HttpResponse& r) {
        ++calls;
        seen = r.error;
    }).release();
    // Posting must not call back by itself; the refusal arrives only with the delivery below.
    EXPECT_EQ(calls, 0);
    services().http().deliverCompletions();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, HttpError::Refused);
}

}  // namespace
}  // namespace engine
