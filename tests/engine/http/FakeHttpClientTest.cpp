// The scripted HTTP double that game tests use in place of the network.
#include "engine/http/FakeHttpClient.h"

#include <gtest/gtest.h>

using engine::FakeHttpClient;
using engine::HttpError;
using engine::HttpResponse;

// Pins down how the scripted client stands in for a network: posts are recorded, answers come from
// a queue or from respond() by id, and callbacks run inside deliverCompletions(). The remaining
// tests cover the handle that a post returns. Dropping or cancelling it withdraws the request,
// release() gives up that ownership and leaves a plain id, and the handle may outlive its client.
TEST(FakeHttpClient, AnswersInPostingOrderOnlyWhenFramesDeliver) {
    FakeHttpClient http;
    http.scriptAnswer(FakeHttpClient::answer(200, R"({"status":"success"})"));
    http.scriptAnswer(FakeHttpClient::failure(HttpError::Timeout));
    std::vector<std::string> seen;
    http.post("https://svc/redeem/A/", {{"Content-Type", "application/json"}}, "one",
              [&](const HttpResponse& r) { seen.push_back(r.body); }).release();
    http.post("https://svc/redeem/A/", {}, "two",
              [&](const HttpResponse& r) { seen.push_back(engine::toString(r.error)); }).release();
    // The first two posts use up both scripted answers, so this one stays pending until respond()
    // names its id. The handle has to be kept, since dropping it would cancel the request.
    const auto third = http.post("https://svc/x", {}, "three", [&](const HttpResponse&) { seen.push_back("third"); });
    EXPECT_TRUE(seen.empty());
    http.deliverCompletions();
    EXPECT_EQ(seen, (std::vector<std::string>{R"({"status":"success"})", "timeout"}));
    EXPECT_EQ(http.pendingCount(), 1);

    ASSERT_EQ(http.requests().size(), 3u);
    // The header was posted as "Content-Type", so the lookup ignores case; an absent header gives
    // nullopt rather than an empty string.
    EXPECT_EQ(http.requests()[0].header("content-type"), "application/json");
    EXPECT_EQ(http.requests()[1].header("content-type"), std::nullopt);
    EXPECT_EQ(http.lastRequest()->body, "three");

    EXPECT_TRUE(http.respond(third.id(), FakeHttpClient::answer(500, "")));
    EXPECT_FALSE(http.respond(third.id(), FakeHttpClient::answer(200, "")));  // answered once only
    http.deliverCompletions();
    EXPECT_EQ(seen.back(), "third");
}

TEST(FakeHttpClient, ACancelledRequestIsNeverAnswered) {
    FakeHttpClient http;
    bool called = false;
    const auto id = http.post("u", {}, "", [&](const HttpResponse&) { called = true; }).release();
    http.cancel(id);
    // False tells the test that the id no longer has a request waiting.
    EXPECT_FALSE(http.respond(id, FakeHttpClient::answer(200, "")));
    http.deliverCompletions();
    EXPECT_FALSE(called);
    EXPECT_EQ(http.pendingCount(), 0);
}

TEST(RequestHandle, DroppingItCancelsReleasingItLetsTheAnswerThrough) {
    FakeHttpClient http;
    std::vector<std::string> seen;
    {
        auto dropped = http.post("u", {}, "", [&](const HttpResponse&) { seen.push_back("dropped"); });
        EXPECT_TRUE(dropped.isPending());
    }
    EXPECT_EQ(http.pendingCount(), 0);
    const engine::RequestId released =
        http.post("u", {}, "", [&](const HttpResponse&) { seen.push_back("released"); }).release();
    auto kept = http.post("u", {}, "", [&](const HttpResponse&) { seen.push_back("kept"); });
    auto replaced = http.post("u", {}, "", [&](const HttpResponse&) { seen.push_back("replaced"); });
    const engine::RequestId first = replaced.id();
    // The new request is posted before the assignment drops the old one, so `first` is cancelled
    // while the variable goes on to hold a live request.
    replaced = http.post("u", {}, "", [&](const HttpResponse&) { seen.push_back("replacement"); });
    EXPECT_FALSE(http.respond(first, FakeHttpClient::answer(200, "")));
    EXPECT_TRUE(http.respond(released, FakeHttpClient::answer(200, "")));
    EXPECT_TRUE(http.respond(kept.id(), FakeHttpClient::answer(200, "")));
    EXPECT_TRUE(http.respond(replaced.id(), FakeHttpClient::answer(200, "")));
    http.deliverCompletions();
    EXPECT_EQ(seen, (std::vector<std::string>{"released", "kept", "replacement"}));
    EXPECT_FALSE(kept.isPending());
}

TEST(RequestHandle, OutlivesItsClient) {
    engine::RequestHandle handle;
    {
        FakeHttpClient http;
        handle = http.post("u", {}, "", [](const HttpResponse&) {});
        EXPECT_TRUE(handle.isPending());
    }
    EXPECT_FALSE(handle.isPending());
    // Cancelling after the client is destroyed must do nothing, so an owner need not care which of
    // the two goes first.
    handle.cancel();
}
