// The engine runtime: every one starts fresh, scopes nest, teardown runs as the current one, none is a clear stop.
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Transitions.h"
#include "engine/clock/VirtualClock.h"
#include "engine/core/Log.h"
#include "engine/random/ScriptedRandom.h"
#include "engine/random/SeededRandom.h"
#include "tests/engine/text/MonoFont.h"

namespace engine {
namespace {

// A clock that notes which runtime was current while it was destroyed.
class WitnessClock : public VirtualClock {
public:
    // The pointer is only borrowed, so the variable it names must outlive the clock, whose
    // destructor writes through it.
    explicit WitnessClock(Runtime** seen) : seen_(seen) {}
    ~WitnessClock() override { *seen_ = Runtime::installed(); }

private:
    Runtime** seen_;
};

// Both rounds run the same checks on a new runtime. The second round gives them their force: it
// would see the font, curve, scripted random source and log memory of the first if any of these
// were kept outside the runtime.
TEST(EngineRuntime, EachRuntimeStartsFromNothingTheLastOneLeft) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Runtime runtime;
        // Declared after the runtime so that it ends first; a runtime may not be destroyed while a
        // scope still installs it.
        Runtime::Scope current(runtime);
        EXPECT_EQ(&services(), &runtime.services());
        EXPECT_EQ(&FontRegistry::shared(), &runtime.fonts());
        EXPECT_EQ(dynamic_cast<ScriptedRandom*>(&services().random()), nullptr);
        EXPECT_FALSE(FontRegistry::shared().contains("mono"));
        EXPECT_FALSE(Transitions::has("wobble"));
        {
            // Each message is asked for twice and must show up once. It must show up again in the
            // second round, so the memory of what was already logged has to belong to the runtime
            // and not to the process.
            LogCapture log;
            logOnce("font not found: FixedSys99");
            logOnce("font not found: FixedSys99");
            Transitions::get("noSuchCurve");
            Transitions::get("noSuchCurve");
            EXPECT_EQ(log.text(), "font not found: FixedSys99\nunknown transition \"noSuchCurve\", using linear\n");
        }
        // What this round leaves behind must not reach the next one.
        services().setRandom(std::make_unique<ScriptedRandom>(std::vector<double>{0.5}));
        FontRegistry::shared().registerFont("mono", std::make_shared<testing_fonts::MonoFont>());
        Transitions::registerTransition("wobble", [](float t) { return t * t; });
        // The registered curve squares its input, so 0.5 gives 0.25; the linear fallback for an
        // unknown name would give 0.5.
        EXPECT_FLOAT_EQ(Transitions::apply("wobble", 0.5f), 0.25f);
    }
}

// Each runtime keeps its own curves. A name registered outside is unknown inside, and one
// registered inside is gone once the inner scope has ended.
TEST(EngineRuntime, AnInnerScopeGivesTheOuterRuntimeBackUntouched) {
    Runtime* outer = Runtime::installed();
    ASSERT_NE(outer, nullptr) << "every test runs on a fresh runtime";
    Transitions::registerTransition("outerOnly", [](float) { return 1.0f; });
    {
        Runtime inner;
        Runtime::Scope current(inner);
        EXPECT_EQ(Runtime::installed(), &inner);
        EXPECT_FALSE(Transitions::has("outerOnly"));
        Transitions::registerTransition("innerOnly", [](float) { return 0.0f; });
    }
    EXPECT_EQ(Runtime::installed(), outer);
    EXPECT_TRUE(Transitions::has("outerOnly"));
    EXPECT_FALSE(Transitions::has("innerOnly"));
}

// The witness clock is owned by the runtime's services, so its destructor runs during the
// runtime's teardown and records who is current at that moment. The address in built is only
// compared after the runtime is gone, never followed.
TEST(EngineRuntime, ARuntimeIsCurrentWhileItsServicesEnd) {
    Runtime* outer = Runtime::installed();
    Runtime* seen = nullptr;
    Runtime* built = nullptr;
    {
        Runtime runtime;  // never installed: its teardown installs it
        built = &runtime;
        runtime.services().setClock(std::make_unique<WitnessClock>(&seen));
    }
    EXPECT_EQ(seen, built);
    EXPECT_EQ(Runtime::installed(), outer);

    // The same when it ends inside another runtime's scope.
    {
        Runtime other;
        Runtime::Scope current(other);
        {
            Runtime runtime;
            built = &runtime;
            runtime.services().setClock(std::make_unique<WitnessClock>(&seen));
        }
        EXPECT_EQ(seen, built);
        // Teardown must hand back the runtime that was current just before it, here the one of the
        // enclosing scope and not the outermost one.
        EXPECT_EQ(Runtime::installed(), &other);
    }
}

TEST(EngineRuntimeDeathTest, MisuseStopsWithALineSayingWhat) {
    // In this style the child process starts the test binary afresh and runs up to the death
    // statement, instead of continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A scope on null takes away the current runtime even though the test itself runs on one, so
    // asking for a service has nothing to answer with.
    EXPECT_DEATH(
        {
            Runtime::Scope none(nullptr);
            services().clock();
        },
        "no engine runtime is installed");
    // Logging once needs a runtime too, because that is where the lines already written are
    // remembered.
    EXPECT_DEATH(
        {
            Runtime::Scope none(nullptr);
            logOnce("a line");
        },
        "no engine runtime is installed");
    // Allocated on the heap so that it can be deleted while the scope naming it is still open.
    EXPECT_DEATH(
        {
            auto* runtime = new Runtime;
            Runtime::Scope current(*runtime);
            delete runtime;
        },
        "destroyed while a Scope still installs it");
    // Scopes must end in the reverse order of their opening. Only a heap-allocated one can break
    // that rule here, since locals unwind in the right order by themselves.
    EXPECT_DEATH(
        {
            Runtime a;
            Runtime b;
            auto* first = new Runtime::Scope(a);
            Runtime::Scope second(b);
            delete first;
        },
        "ended out of order");
}

}  // namespace
}  // namespace engine
