// An owner's scope: everything it issued (calls, repeats, frame callbacks, tweens, requests) dies with it.
#include "engine/app/OwnerScope.h"
#include "engine/display/Quad.h"
#include "engine/http/FakeHttpClient.h"
#include "engine/http/NullHttpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::FakeHttpClient;
using engine::HttpResponse;
using engine::Juggler;
using engine::OwnerScope;

// A stand-in for a panel: it schedules every kind of late work on itself and
// writes into its own members when any of it runs, so a call after its
// destruction would touch freed memory (AddressSanitizer fails the test).
class LateOwner {
public:
    // Members die in reverse order of declaration: request_ goes first, then badge_, and scope_
    // last, so the scope's own teardown runs when the badge it tweened is already gone.
    LateOwner(Juggler& juggler, engine::HttpClient& http, std::vector<std::string>& log)
        : scope_(juggler, &http), log_(log) {}

    // Issues one piece of each kind of work, with a second tween and a second post, seven in all.
    // One tween moves the owner's own badge_ and one moves an object that outlives the owner,
    // which lets the test see from outside where the motion stopped.
    void scheduleEverything(engine::DisplayObject& other) {
        scope_.delayCall(0.5, [this] { note("delayed"); }).release();
        scope_.repeatCall(0.25, [this] { note("repeat"); }).release();
        scope_.addFrameCallback([this](double) { note("frame"); }).release();
        scope_.tween(badge_, 1.0, {.onUpdate = [this] { note("own tween"); }}).moveTo(100, 0).release();
        scope_.tween(other, 1.0, {.onComplete = [this] { note("tween done"); }}).moveTo(100, 0).release();
        // The only handle kept here; the test reads its id to try an answer after the owner is
        // gone.
        request_ = scope_.post("https://svc/redeem/ID/", {}, "{}", [this](const HttpResponse&) { note("answer"); });
        scope_.post("https://svc/other", {}, "", [this](const HttpResponse&) { note("released answer"); }).release();
    }
    engine::RequestId requestId() const { return request_.id(); }
    OwnerScope& scope() { return scope_; }

private:
    // Writes to calls_ inside the owner before the shared log, so a late call touches the dead
    // object itself and not just the vector that outlives it.
    void note(const char* what) {
        ++calls_;
        log_.push_back(what);
    }

    OwnerScope scope_;
    std::vector<std::string>& log_;
    engine::Quad badge_{10, 10};
    engine::RequestHandle request_;
    int calls_ = 0;
};

TEST(OwnerScope, NothingRunsAfterTheOwnerIsGone) {
    Juggler juggler;
    FakeHttpClient http;
    std::vector<std::string> log;
    engine::Quad other(10, 10);
    auto owner = std::make_unique<LateOwner>(juggler, http, log);
    owner->scheduleEverything(other);
    EXPECT_EQ(owner->scope().activeCount(), 7);
    // A tenth of a second is short of the 0.25 repeat, the 0.5 delay and the 1.0 tween end. Only
    // the frame callback and the badge tween's onUpdate report; the other tween has nothing but an
    // onComplete.
    juggler.advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "own tween"}));
    // Copied out now because the next line destroys the handle that holds it.
    const engine::RequestId id = owner->requestId();
    owner.reset();

    log.clear();
    EXPECT_EQ(http.pendingCount(), 0);
    EXPECT_FALSE(http.respond(id, FakeHttpClient::answer(200, "{}")));
    // 120 steps of 1/60 make two seconds, past every due time above, so surviving work would have
    // shown up in the log and moved the other quad on to x = 100.
    for (int i = 0; i < 120; ++i) juggler.advanceTime(1.0 / 60.0);
    http.deliverCompletions();
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(other.x(), 10.0f);  // stopped where it was: a tenth of the way
    EXPECT_EQ(juggler.size(), 0);
}

TEST(OwnerScope, CancelAllLeavesItUsableAndKeptHandlesCancelEarly) {
    Juggler juggler;
    engine::NullHttpClient http;
    OwnerScope scope(juggler, &http);
    int a = 0, b = 0;
    auto kept = scope.delayCall(0.5, [&] { ++a; });
    scope.delayCall(0.5, [&] { ++b; }).release();
    // Cancelled before its 0.5 seconds are up, so a stays 0 while the released call beside it
    // still raises b.
    kept.cancel();
    juggler.advanceTime(1.0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    scope.repeatCall(0.1, [&] { ++a; }).release();
    scope.post("u", {}, "", [&](const HttpResponse&) { ++b; }).release();
    // The repeat and the post make two; the cancelled call and the one that already ran no longer
    // count.
    EXPECT_EQ(scope.activeCount(), 2);
    scope.cancelAll();
    EXPECT_EQ(scope.activeCount(), 0);
    juggler.advanceTime(1.0);
    // This client answers by itself on delivery, with no respond call, so b staying at 1 shows
    // that cancelAll reached the request too.
    http.deliverCompletions();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    // New work is accepted after cancelAll, and a call due at 0.1 runs when time advances by
    // exactly that much.
    scope.delayCall(0.1, [&] { ++a; }).release();
    juggler.advanceTime(0.1);
    EXPECT_EQ(a, 1);
}

TEST(OwnerScope, OutlivesItsJugglerAndItsClient) {
    auto juggler = std::make_unique<Juggler>();
    auto http = std::make_unique<FakeHttpClient>();
    OwnerScope scope(*juggler, http.get());
    auto call = scope.delayCall(1.0, [] {});
    auto request = scope.post("u", {}, "", [](const HttpResponse&) {});
    EXPECT_TRUE(request.isPending());
    // Locals would normally die scope first. Resetting by hand turns the order round, so the scope
    // and both handles must cope with a client and a juggler that are gone, also in their
    // destructors at the end of the test.
    http.reset();
    juggler.reset();
    EXPECT_FALSE(request.isPending());
    EXPECT_EQ(scope.activeCount(), 0);
    scope.cancelAll();  // nothing left to reach, nothing touched
}

// An answer that closes its owner (a redemption failing with the shop open)
// must silence the owner's other requests of the same delivery.
template <class Client>
void answerThatDestroysItsOwner(const char* name) {
    // Both client types run the same lines, so the name tells which one failed.
    SCOPED_TRACE(name);
    Juggler juggler;
    Client http;
    std::vector<std::string> log;
    struct Owner {
        Owner(Juggler& j, engine::HttpClient& h) : scope(j, &h) {}
        OwnerScope scope;
    };
    auto owner = std::make_unique<Owner>(juggler, http);
    // Captures the owner pointer by reference: reset() destroys the scope while its own callback
    // is still running. The log entry is written first, and the log is a local that outlives the
    // owner.
    owner->scope.post("a", {}, "", [&](const HttpResponse&) {
        log.push_back("first");
        owner.reset();
    }).release();
    owner->scope.post("b", {}, "", [&](const HttpResponse&) { log.push_back("second"); }).release();
    // The fake needs its answers supplied. Ids 1 and 2 follow the order of the posts on a fresh
    // client, and both are queued before delivery so that they land in one batch.
    if constexpr (std::is_same_v<Client, FakeHttpClient>) {
        http.respond(1, FakeHttpClient::answer(200, ""));
        http.respond(2, FakeHttpClient::answer(200, ""));
    }
    http.deliverCompletions();
    // A second pass would catch an answer to "b" that was merely put off instead of dropped.
    http.deliverCompletions();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST(OwnerScope, AnAnswerThatDestroysItsOwnerSilencesTheRestOfTheBatch) {
    answerThatDestroysItsOwner<FakeHttpClient>("fake client");
    answerThatDestroysItsOwner<engine::NullHttpClient>("null client");
}

}  // namespace
