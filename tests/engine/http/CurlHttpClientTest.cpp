// The libcurl client against a loopback server that answers well, badly or not at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/http/CurlHttpClient.h"
#include "tests/engine/http/LoopbackServer.h"

using namespace std::chrono_literals;
using engine::CurlHttpClient;
using engine::HttpBounds;
using engine::HttpError;
using engine::HttpResponse;
using httptest::Connection;
using httptest::LoopbackServer;
using Clock = std::chrono::steady_clock;

namespace {

// Short bounds so the slow cases end in a couple of seconds.
HttpBounds shortBounds() {
    // Sets three separate limits: 1 second to connect, 2 seconds for the whole request, and an end
    // to transfers that stay below 100 bytes a second for 1 second. The size cap keeps its
    // default, which the cases below expect to be 64 KiB.
    HttpBounds b;
    b.connectTimeout = 1000ms;
    b.totalTimeout = 2000ms;
    b.lowSpeedBytesPerSecond = 100;
    b.lowSpeedTime = 1s;
    return b;
}

// Waits for the server to stop, holding the connection open without a word.
void silent(Connection& c) { c.pause(30s); }

// `response` stays empty until the callback runs, which is how runFrames() tells that a request is
// still open.
struct Outcome {
    std::optional<HttpResponse> response;
    Clock::duration took{};
};

// Runs frames as the game's loop would until every outcome is in or `limit` passes.
// Returns the longest single deliverCompletions() call.
Clock::duration runFrames(engine::HttpClient& client, const std::vector<Outcome>& outcomes,
                          Clock::duration limit, int* framesWhileWaiting = nullptr) {
    // The callbacks fill `outcomes` on this thread, inside deliverCompletions(), so reading them
    // here needs no lock. The limit keeps a lost completion from hanging the test; the caller must
    // then check that the responses are there.
    const auto end = Clock::now() + limit;
    Clock::duration longest{};
    int frames = 0;
    while (Clock::now() < end) {
        const auto before = Clock::now();
        client.deliverCompletions();
        // The time includes the callbacks that run inside the call.
        longest = std::max(longest, Clock::now() - before);
        bool all = true;
        for (const auto& o : outcomes) all = all && o.response.has_value();
        if (all) break;
        // Counted only when something is still open, so this is the number of frames that passed
        // while waiting.
        ++frames;
        std::this_thread::sleep_for(5ms);  // one "frame" of real time: the requests run on real sockets
    }
    if (framesWhileWaiting) *framesWhileWaiting = frames;
    return longest;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string repeated(size_t n) { return std::string(n, 'x'); }

}  // namespace

TEST(CurlHttpClient, EveryKindOfAnswerEndsWithItsResultWithinItsBound) {
    LoopbackServer server;
    const std::string big = repeated(2 * 1024 * 1024);
    // The length is given because the data holds zero bytes; without it the string would end at
    // the first one.
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);

    server.route("/ok", LoopbackServer::respond(200, R"({"status":"success"})", "Content-Type: application/json\r\n"));
    server.route("/silent", silent);
    // Sends 100 of the 1000 promised bytes and then goes quiet for far longer than the client's
    // bounds, so the client has to give up by itself.
    server.route("/stall", [](Connection& c) {
        if (c.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(100, 'a'))) c.pause(30s);
    });
    server.route("/trickle", [](Connection& c) {
        // One byte a second is far below the floor of 100, so data keeps arriving but the transfer
        // still counts as too slow.
        if (!c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n")) return;
        for (int i = 0; i < 100 && c.send("a"); ++i)
            if (!c.pause(1s)) return;
    });
    // 50 bytes every 100 ms of a body under the size cap: 500 bytes a second, five
    // times the low-speed floor,
    // so only the total time-out can end it.
    server.route("/drip", [](Connection& c) {
        // 60000 is under the 65536-byte cap, so the size check cannot end this case. Even all 1000
        // pieces make only 50000 bytes, so it cannot finish normally either.
        if (!c.send("HTTP/1.1 200 OK\r\nContent-Length: 60000\r\n\r\n")) return;
        for (int i = 0; i < 1000 && c.send(std::string(50, 'd')); ++i)
            if (!c.pause(100ms)) return;
    });
    server.route("/big", LoopbackServer::respond(200, big));
    // A chunked answer announces no total length, so the client can only find the excess by
    // counting while it reads.
    server.route("/big-chunked", [&big](Connection& c) {
        if (!c.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
        char size[32];
        // Chunk sizes are written in hexadecimal: 2 MiB goes out as 200000. The zero-length chunk
        // sent after the data ends the body.
        std::snprintf(size, sizeof size, "%zx\r\n", big.size());
        c.send(size + big + "\r\n0\r\n\r\n");
    });
    // These two sit on either side of the limit: 65536 bytes must pass and 65537 must fail.
    server.route("/cap", LoopbackServer::respond(200, repeated(64 * 1024)));
    server.route("/cap-plus-one", LoopbackServer::respond(200, repeated(64 * 1024 + 1)));
    server.route("/binary", LoopbackServer::respond(200, binary));
    server.route("/error", LoopbackServer::respond(500, R"({"status":"error"})"));
    // The target is a working route, so a client that followed the redirect would get a 200 and
    // add to that route's hit count, which is checked at the end.
    server.route("/redirect", LoopbackServer::respond(302, "", "Location: /ok-after-redirect\r\n"));
    server.route("/ok-after-redirect", LoopbackServer::respond(200, "followed"));

    // Has to stay alive until the requests are done, as it holds the port that the connect
    // time-out case relies on.
    httptest::UnansweredPort unanswered;
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/x";
    // Speaks TLS to a port that answers in plain HTTP, so the handshake fails before any status
    // can arrive.
    const std::string tlsToPlain = "https://127.0.0.1:" + std::to_string(server.port()) + "/ok";

    const HttpBounds bounds = shortBounds();
    // `status` is 0 where no status line was received. An unset `body` means it is not checked,
    // while an empty one demands that a partly received body was thrown away.
    struct Case {
        const char* name;
        std::string url;
        HttpError error;
        int status;
        std::optional<std::string> body;  // checked when set
        std::chrono::milliseconds bound{0};  // the bound that must end it; 0: the total one
        std::chrono::milliseconds notBefore{0};  // it must run at least this long
    };
    // An error status such as 500 still counts as a completed exchange, so its error is None and
    // its body is kept. A redirect is reported as an error of its own, since it is not followed.
    const std::vector<Case> cases = {
        {"success", server.url("/ok"), HttpError::None, 200, R"({"status":"success"})"},
        {"refused", refused, HttpError::Refused, 0, std::nullopt},
        {"connection never accepted", "http://127.0.0.1:" + std::to_string(unanswered.port()) + "/x",
         HttpError::Timeout, 0, "", bounds.connectTimeout},
        {"never answers", server.url("/silent"), HttpError::Timeout, 0, std::nullopt},
        {"stalls mid-body", server.url("/stall"), HttpError::Timeout, 200, ""},
        {"trickles a byte a second", server.url("/trickle"), HttpError::Timeout, 200, ""},
        {"drips above the low-speed floor", server.url("/drip"), HttpError::Timeout, 200, "", bounds.totalTimeout,
         bounds.totalTimeout - 250ms},
        {"2 MiB body", server.url("/big"), HttpError::TooLarge, 200, ""},
        {"2 MiB body without a length", server.url("/big-chunked"), HttpError::TooLarge, 200, ""},
        {"exactly the cap", server.url("/cap"), HttpError::None, 200, repeated(64 * 1024)},
        {"one byte over the cap", server.url("/cap-plus-one"), HttpError::TooLarge, 200, ""},
        {"non-JSON, non-text body", server.url("/binary"), HttpError::None, 200, binary},
        {"500", server.url("/error"), HttpError::None, 500, R"({"status":"error"})"},
        {"redirect", server.url("/redirect"), HttpError::Redirect, 302, ""},
        {"TLS to a plain server", tlsToPlain, HttpError::Tls, 0, ""},
    };

    CurlHttpClient client(bounds);
    // Sized before the first post: the callbacks hold a reference to the vector and write to their
    // own index, so it must not change size while requests are open.
    std::vector<Outcome> outcomes(cases.size());
    engine::LogCapture log;
    const auto start = Clock::now();
    for (size_t i = 0; i < cases.size(); ++i) {
        // All the requests are started together, and their times run from one common start, so a
        // slow one that held up the others would push them past their bounds.
        client.post(cases[i].url, {{"Content-Type", "application/json"}}, R"({"itemId":"ABCDEF"})",
                    [&outcomes, i, start](const HttpResponse& r) {
                        outcomes[i].response = r;
                        outcomes[i].took = Clock::now() - start;
                    }).release();
    }
    // Nothing has been delivered yet, so even requests that have already failed must still be
    // counted as pending.
    EXPECT_EQ(client.pendingCount(), static_cast<int>(cases.size()));

    int frames = 0;
    const auto longestFrame = runFrames(client, outcomes, 10s, &frames);

    // Every request ends within its bound plus a second of slack, whatever the server does.
    for (size_t i = 0; i < cases.size(); ++i) {
        // With the second of slack this gives 1 + 1 = 2 seconds for the connect case and 2 + 1 = 3
        // for the others.
        const double limit = seconds(cases[i].bound.count() ? cases[i].bound : bounds.totalTimeout) + 1.0;
        SCOPED_TRACE(cases[i].name);
        // Has to be an ASSERT, because the response is dereferenced below.
        ASSERT_TRUE(outcomes[i].response.has_value()) << "no completion";
        std::printf("  %-32s %5.2f s\n", cases[i].name, seconds(outcomes[i].took));
        ::testing::Test::RecordProperty(cases[i].name, std::to_string(seconds(outcomes[i].took)));
        // A case that a shorter bound could end proves nothing about the longer one.
        EXPECT_GE(seconds(outcomes[i].took), seconds(cases[i].notBefore));
        const HttpResponse& r = *outcomes[i].response;
        EXPECT_EQ(r.error, cases[i].error) << engine::toString(r.error) << ": " << r.message;
        EXPECT_EQ(r.status, cases[i].status);
        if (cases[i].body) {
            EXPECT_EQ(r.body, *cases[i].body);
        }
        EXPECT_LE(seconds(outcomes[i].took), limit);
    }
    EXPECT_EQ(client.pendingCount(), 0);
    EXPECT_EQ(server.hits("/ok-after-redirect"), 0) << "a redirect was followed";
    // The frame loop kept running while the slow cases were in flight; a blocking
    // call would have taken a whole time-out (a second or more).
    EXPECT_GT(frames, 20);
    EXPECT_LT(seconds(longestFrame), 0.25);
    // One log line per failure and per error status; none for the plain successes.
    EXPECT_EQ(log.lineCount(), 12) << log.text();
    EXPECT_TRUE(log.contains("answered status 500")) << log.text();
}

TEST(CurlHttpClient, SendsAPostWithItsHeadersAndBody) {
    LoopbackServer server;
    server.route("/redeem/ID/", LoopbackServer::respond(200, "{}"));
    CurlHttpClient client(shortBounds());
    std::vector<Outcome> outcomes(1);
    const std::string body = R"({"itemId":"CODE12","deviceId":"dev"})";
    client.post(server.url("/redeem/ID/"), {{"Content-Type", "application/json"}, {"X-Extra", "1"}}, body,
                [&](const HttpResponse& r) { outcomes[0].response = r; }).release();
    runFrames(client, outcomes, 5s);
    ASSERT_TRUE(outcomes[0].response && outcomes[0].response->ok());

    const auto received = server.received();
    // Asserted before received[0] is read; it also rules out a request that was sent twice.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/redeem/ID/");
    EXPECT_EQ(received[0].header("content-type"), "application/json");
    EXPECT_EQ(received[0].header("x-extra"), "1");
    // libcurl can add an Expect header of its own to a POST and then wait for the server's
    // go-ahead before sending the body. An empty value here stands for an absent header.
    EXPECT_EQ(received[0].header("expect"), "");
    EXPECT_EQ(received[0].body, body);
}

TEST(CurlHttpClient, CallbacksRunOnlyInsideDeliverCompletionsOnTheCallingThread) {
    LoopbackServer server;
    server.route("/ok", LoopbackServer::respond(200, "fine"));
    CurlHttpClient client(shortBounds());
    std::vector<Outcome> outcomes(1);
    // The flag is true only around the deliverCompletions() calls, so the callback can record
    // whether it ran inside one.
    bool delivering = false;
    bool calledOutsideDelivery = false;
    std::thread::id calledOn;
    client.post(server.url("/ok"), {}, "", [&](const HttpResponse& r) {
        calledOutsideDelivery = !delivering;
        calledOn = std::this_thread::get_id();
        outcomes[0].response = r;
    }).release();
    // Give the worker ample time to finish: the answer must still wait for a frame.
    for (int i = 0; i < 100 && client.pendingCount() == 1; ++i) {
        std::this_thread::sleep_for(10ms);
        if (i == 50) {
            EXPECT_FALSE(outcomes[0].response.has_value());
            delivering = true;
            client.deliverCompletions();
            delivering = false;
        }
    }
    // Covers a machine too slow for the single delivery above, with up to 500 x 5 ms = 2.5 more
    // seconds.
    for (int i = 0; i < 500 && !outcomes[0].response; ++i) {
        delivering = true;
        client.deliverCompletions();
        delivering = false;
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(outcomes[0].response.has_value());
    EXPECT_FALSE(calledOutsideDelivery);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST(CurlHttpClient, ACancelledRequestNeverCallsBack) {
    LoopbackServer server;
    server.route("/ok", LoopbackServer::respond(200, "fine"));
    server.route("/silent", silent);
    CurlHttpClient client(shortBounds());
    std::vector<Outcome> outcomes(1);
    bool cancelledCalled = false;
    // These handles are kept, unlike the released ones elsewhere, because their ids are needed for
    // the cancels. One request can never be answered and the other may already have been when it
    // is cancelled; neither may call back.
    const auto slow = client.post(server.url("/silent"), {}, "", [&](const HttpResponse&) { cancelledCalled = true; });
    const auto fast = client.post(server.url("/ok"), {}, "", [&](const HttpResponse&) { cancelledCalled = true; });
    client.post(server.url("/ok"), {}, "", [&](const HttpResponse& r) { outcomes[0].response = r; }).release();
    client.cancel(slow.id());
    client.cancel(fast.id());
    client.cancel(9999);  // unknown ids are ignored
    // The third request, posted last and left alone, marks the end of the wait. By the time it is
    // delivered, an answer to the cancelled one on the same route has had its chance to slip
    // through.
    runFrames(client, outcomes, 5s);
    ASSERT_TRUE(outcomes[0].response.has_value());
    EXPECT_FALSE(cancelledCalled);
    // Cancelled requests must leave the count as well, including the one the server still holds
    // open.
    EXPECT_EQ(client.pendingCount(), 0);
}

TEST(CurlHttpClient, DestroyingItWithRequestsInFlightReturnsPromptlyWithoutCallingBack) {
    LoopbackServer server;
    server.route("/silent", silent);
    bool called = false;
    const auto start = Clock::now();
    {
        CurlHttpClient client;  // the long default bounds: only the shutdown may end these
        for (int i = 0; i < 4; ++i)
            client.post(server.url("/silent"), {}, "", [&](const HttpResponse&) { called = true; }).release();
        // Let the requests reach the server so they are truly in flight.
        for (int i = 0; i < 400 && server.hits("/silent") < 4; ++i) std::this_thread::sleep_for(5ms);
        EXPECT_EQ(server.hits("/silent"), 4);
    }
    EXPECT_FALSE(called);
    // The clock started before the client was made, so the 4 seconds cover the wait above as well
    // as the destructor. The server holds each connection for 30, so a destructor that waited for
    // answers would fail here.
    EXPECT_LT(seconds(Clock::now() - start), 4.0);
}

TEST(CurlHttpClient, AHeaderThatCouldSplitTheRequestIsRefusedBeforeSending) {
    LoopbackServer server;
    server.route("/ok", LoopbackServer::respond(200, "fine"));
    CurlHttpClient client(shortBounds());
    std::vector<Outcome> outcomes(2);
    // The line break inside the value would end the header and start a second one on the wire. The
    // other request has a space in the header name, which HTTP does not allow.
    client.post(server.url("/ok"), {{"X-Bad", "a\r\nInjected: yes"}}, "",
                [&](const HttpResponse& r) { outcomes[0].response = r; }).release();
    client.post(server.url("/ok"), {{"Bad Name", "v"}}, "", [&](const HttpResponse& r) { outcomes[1].response = r; }).release();
    runFrames(client, outcomes, 5s);
    ASSERT_TRUE(outcomes[0].response && outcomes[1].response);
    // A refused request still reports through its callback during a delivery, so the caller
    // handles it like any other failure.
    EXPECT_EQ(outcomes[0].response->error, HttpError::Other);
    EXPECT_EQ(outcomes[1].response->error, HttpError::Other);
    EXPECT_EQ(server.hits("/ok"), 0);
}

TEST(CurlHttpClient, OnlyHttpAndHttpsAddressesAreFetched) {
    CurlHttpClient client(shortBounds());
    std::vector<Outcome> outcomes(2);
    // libcurl can read local files through this scheme, so the client has to restrict it. The
    // empty body shows that nothing was read.
    client.post("file:///etc/passwd", {}, "", [&](const HttpResponse& r) { outcomes[0].response = r; }).release();
    client.post("not a url", {}, "", [&](const HttpResponse& r) { outcomes[1].response = r; }).release();
    runFrames(client, outcomes, 5s);
    ASSERT_TRUE(outcomes[0].response && outcomes[1].response);
    EXPECT_EQ(outcomes[0].response->error, HttpError::Other);
    EXPECT_TRUE(outcomes[0].response->body.empty());
    // Only asks for some error, since a malformed address may be turned down at more than one
    // point.
    EXPECT_NE(outcomes[1].response->error, HttpError::None);
}

TEST(CurlHttpClient, AThrowingCallbackStaysInsideAndACallbackMayPostAgain) {
    LoopbackServer server;
    server.route("/ok", LoopbackServer::respond(200, "fine"));
    CurlHttpClient client(shortBounds());
    std::vector<Outcome> outcomes(1);
    engine::LogCapture log;
    client.post(server.url("/ok"), {}, "", [&](const HttpResponse&) {
        // Posts while the client is in the middle of delivering, so deliverCompletions() must cope
        // with its set of requests growing during the call. The post comes before the throw, and
        // the new request must survive it.
        client.post(server.url("/ok"), {}, "second", [&](const HttpResponse& r) { outcomes[0].response = r; }).release();
        throw std::runtime_error("boom");
    }).release();
    // runFrames() calls deliverCompletions() directly, so an exception that escaped the callback
    // would surface here. It also waits for the second request, which can only finish if the
    // client still works after the throw.
    EXPECT_NO_THROW(runFrames(client, outcomes, 5s));
    ASSERT_TRUE(outcomes[0].response.has_value());
    EXPECT_TRUE(outcomes[0].response->ok());
    EXPECT_TRUE(log.contains("threw")) << log.text();
}
