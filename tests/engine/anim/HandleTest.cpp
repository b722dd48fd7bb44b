// Animation handles own what they hold: dropping or overwriting one cancels it, release() lets it run.
#include "engine/anim/Juggler.h"
#include "engine/display/DisplayObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

using engine::Juggler;

// Issues one thing that counts its calls into `calls` and hands back its handle.
template <class Make>
void expectOwningHandle(const std::string& kind, Make make) {
    SCOPED_TRACE(kind);
    Juggler juggler;
    engine::DisplayObject target;
    int calls = 0;
    {
        auto dropped = make(juggler, target, calls);
        EXPECT_TRUE(dropped.isActive());
    }
    juggler.advanceTime(1.0);
    EXPECT_EQ(calls, 0) << "a dropped handle cancels";

    make(juggler, target, calls).release();
    juggler.advanceTime(1.0);
    EXPECT_EQ(calls, 1) << "a released one runs unowned";

    calls = 0;
    auto first = make(juggler, target, calls);
    auto moved = std::move(first);
    EXPECT_FALSE(first.isActive());  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
    EXPECT_TRUE(moved.isActive());
    juggler.advanceTime(1.0);
    EXPECT_EQ(calls, 1) << "moving hands ownership on without cancelling";

    calls = 0;
    int otherCalls = 0;
    auto slot = make(juggler, target, calls);
    slot = make(juggler, target, otherCalls);
    juggler.advanceTime(1.0);
    EXPECT_EQ(calls, 0) << "overwriting a handle cancels what it held";
    EXPECT_EQ(otherCalls, 1);
}

TEST(AnimationHandle, EveryKindOwnsWhatItHolds) {
    expectOwningHandle("delayed call", [](Juggler& j, engine::DisplayObject&, int& calls) {
        return j.delayCall(0.5, [&calls] { ++calls; });
    });
    expectOwningHandle("repeating call", [](Juggler& j, engine::DisplayObject&, int& calls) {
        return j.repeatCall(0.5, [&calls] { ++calls; }, 1);
    });
    // A frame callback that stops after its first frame, so every case counts one.
    expectOwningHandle("frame callback", [](Juggler& j, engine::DisplayObject&, int& calls) {
        return j.addFrameCallback([&calls, fired = false](double) mutable {
            if (!fired) ++calls;
            fired = true;
        });
    });
    expectOwningHandle("tween", [](Juggler& j, engine::DisplayObject& target, int& calls) {
        return j.tween(target, 0.5, {.onComplete = [&calls] { ++calls; }}).moveTo(10, 10);
    });
}

TEST(AnimationHandle, CancellingFromInsideItsOwnCallbackAndAfterTheJugglerIsGone) {
    engine::CallHandle self;
    int calls = 0;
    {
        Juggler juggler;
        self = juggler.repeatCall(0.1, [&] {
            ++calls;
            self.cancel();
        });
        juggler.advanceTime(1.0);
        EXPECT_EQ(calls, 1);
        self = juggler.delayCall(5.0, [&] { ++calls; });
    }
    EXPECT_FALSE(self.isActive());
    self.cancel();  // the juggler is gone: nothing to do, nothing touched
    self.release();
}

TEST(Juggler, RemoveTweensFindsOnlyThatTargetsLiveTweens) {
    Juggler juggler;
    engine::DisplayObject kept;
    int keptDone = 0, removedDone = 0;
    auto doomed = std::make_unique<engine::DisplayObject>();
    juggler.tween(*doomed, 1.0).moveTo(5, 5).release();
    doomed.reset();
    // A new object may take the freed address; the dead object's tween is not its.
    engine::DisplayObject fresh;
    EXPECT_FALSE(juggler.containsTweens(fresh));
    juggler.tween(kept, 1.0, {.onComplete = [&] { ++keptDone; }}).moveTo(1, 1).release();
    juggler.tween(fresh, 1.0, {.onComplete = [&] { ++removedDone; }}).moveTo(1, 1).release();
    juggler.tween(fresh, 2.0, {.onComplete = [&] { ++removedDone; }}).fadeTo(0).release();
    EXPECT_TRUE(juggler.containsTweens(fresh));
    juggler.removeTweens(fresh);
    EXPECT_FALSE(juggler.containsTweens(fresh));
    EXPECT_TRUE(juggler.containsTweens(kept));
    juggler.advanceTime(2.0);
    EXPECT_EQ(keptDone, 1);
    EXPECT_EQ(removedDone, 0);
    EXPECT_EQ(juggler.size(), 0);
    EXPECT_FALSE(juggler.containsTweens(kept));
}

}  // namespace
