// The scripted HTTP double that game tests use in place of the network.
#include "engine/http/FakeHttpClient.h"

#include <gtest/gtest.h>

using engine::FakeHttpClient;
using engine::HttpError;
using engine::HttpResponse;

TEST(FakeHttpClient, AnswersInPostingOrderOnlyWhenFramesDeliver) {
    FakeHttpClient http;
    http.scriptAnswer(FakeHttpClient::answer(200, R"({"status":"success"})"));
    http.scriptAnswer(FakeHttpClient::failure(HttpError::Timeout));
    std::vector<std::string> seen;
    http.post("https://svc/redeem/A/", {{"Content-Type", "application/json"}}, "one",
              [&](const HttpResponse& r) { seen.push_back(r.body); });
    http.post("https://svc/redeem/A/", {}, "two",
              [&](const HttpResponse& r) { seen.push_back(engine::toString(r.error)); });
    const auto third = http.post("https://svc/x", {}, "three", [&](const HttpResponse&) { seen.push_back("third"); });
    EXPECT_TRUE(seen.empty());
    http.deliverCompletions();
    EXPECT_EQ(seen, (std::vector<std::string>{R"({"status":"success"})", "timeout"}));
    EXPECT_EQ(http.pendingCount(), 1);

    ASSERT_EQ(http.requests().size(), 3u);
    EXPECT_EQ(http.requests()[0].header("content-type"), "application/json");
    EXPECT_EQ(http.requests()[1].header("content-type"), std::nullopt);
    EXPECT_EQ(http.lastRequest()->body, "three");

    EXPECT_TRUE(http.respond(third, FakeHttpClient::answer(500, "")));
    EXPECT_FALSE(http.respond(third, FakeHttpClient::answer(200, "")));  // answered once only
    http.deliverCompletions();
    EXPECT_EQ(seen.back(), "third");
}

TEST(FakeHttpClient, ACancelledRequestIsNeverAnswered) {
    FakeHttpClient http;
    bool called = false;
    const auto id = http.post("u", {}, "", [&](const HttpResponse&) { called = true; });
    http.cancel(id);
    EXPECT_FALSE(http.respond(id, FakeHttpClient::answer(200, "")));
    http.deliverCompletions();
    EXPECT_FALSE(called);
    EXPECT_EQ(http.pendingCount(), 0);
}
