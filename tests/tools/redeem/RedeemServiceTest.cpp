// Code redemption end to end: the upgrades shop's request through the real HTTP client to the local service, and the service's own rules.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/display/TextField.h"
#include "engine/http/CurlHttpClient.h"
#include "game/Upgrades.h"
#include "game/ui/CodeRedemption.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/tools/redeem/ServiceProcess.h"

namespace quiblo {
namespace {

using nlohmann::json;
using testing::ScreenTest;
using testing::ServiceProcess;

// What one redemption answered.
struct Outcome {
    int successes = 0;
    std::vector<std::string> failures;
    // Either callback ends the wait in redeem(). The counts are kept apart so that tests can also
    // see a wrong or doubled callback, such as two failures for one code.
    bool done() const { return successes + static_cast<int>(failures.size()) > 0; }
};

// A socket on 127.0.0.1 that listens and never answers, or (closed) a port where nothing listens.
class RawSocket {
public:
    // Binding to port 0 lets the kernel choose a free port, and getsockname() reads back which
    // one, so tests running side by side don't collide over a fixed number.
    explicit RawSocket(bool listening) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        if (listening) {
            // The kernel completes the TCP handshake for a listening socket even though nobody
            // calls accept(). A client therefore connects and sends its request, and only the
            // answer is missing.
            listen(fd_, 4);
        } else {
            // Once closed, the port refuses connections at once, while port_ still holds its
            // number for base(). Setting fd_ to -1 keeps the destructor from closing a descriptor
            // number that something else may have taken since.
            close(fd_);
            fd_ = -1;
        }
    }
    ~RawSocket() {
        if (fd_ >= 0) close(fd_);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

class RedeemServiceTest : public ScreenTest {
protected:
    // bounds() is virtual and is called here, not in a constructor, so an override in a derived
    // fixture takes effect. The client must be in place before open() shows the shop.
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_FALSE(dir.path().empty());
        http = &engine::services().setHttp(std::make_unique<engine::CurlHttpClient>(bounds()));
        Common::Data->changeGameMode(Constants::GAMEMODE_TIMED);
        // A known starting balance: the 500 PIPs of QUIBLO500 make it 600, and every refused code
        // must leave it at 100.
        Common::Data->Bank = 100;
    }
    virtual engine::HttpBounds bounds() const { return {}; }

    // The unnamed ofstream is destroyed at the end of its statement, so the file is flushed and
    // closed before its path reaches a ServiceProcess.
    std::string writeCodes(const json& codes) {
        const std::string file = dir.sub("codes.json");
        std::ofstream(file) << json{{"gameId", Constants::TD_GAMEAPI_ID}, {"codes", codes}}.dump(2);
        return file;
    }
    // Reads the disk afresh on each call, so a test sees what the service has written since and
    // not what writeCodes() put there.
    json readCodes() const {
        std::ifstream in(dir.sub("codes.json"));
        std::stringstream text;
        text << in.rdbuf();
        return json::parse(text.str());
    }
    // One code per state: spendable, expired and already used. The order matters, because tests
    // look at index 0 to learn whether QUIBLO500 was spent.
    static json sampleCodes() {
        return json::array({{{"code", "QUIBLO500"}, {"pips", 500}, {"expired", false}},
                            {{"code", "OLDCODE1"}, {"pips", 250}, {"expired", true}},
                            {{"code", "USEDCODE"}, {"pips", 100}, {"fulfilled", true}}});
    }

    // Shows the shop with only the REDEEM and BACK slots filled, then points it at the given
    // address. "test-device" is the id that the first test expects to find in the codes file as
    // fulfilledBy.
    Upgrades& open(const std::string& base) {
        std::vector<ButtonSlot> row(15);
        row[8] = ButtonSpec{"REDEEM", 200};
        row[13] = ButtonSpec{"BACK", 150};
        Upgrades& u = show(Menu::make<Upgrades>([](const UpgradeCard&) {}, row, std::vector<ButtonHandler>(15),
                                                [] { return false; }, "test-device"));
        u.setServiceAddress(base);
        return u;
    }
    // Redeems and runs frames until the answer is in (a real process answers: bounded by a deadline).
    Outcome redeem(Upgrades& u, const std::string& code) {
        Outcome o;
        u.redeemInGameCode(code, [&o] { ++o.successes; }, [&o](const std::string& m) { o.failures.push_back(m); });
        EXPECT_FALSE(o.done()) << "the answer comes in a later frame, never from the call";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!o.done() && std::chrono::steady_clock::now() < deadline) {
            // Nothing else runs frames in this test, so the loop has to hand over finished
            // requests itself. Without this call the callbacks would not come and the loop would
            // run to its deadline.
            http->deliverCompletions();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // ASSERT_ macros only work in functions that return void. A timeout is therefore recorded
        // here, and the empty Outcome goes back to fail the caller's own checks.
        EXPECT_TRUE(o.done()) << "no answer within 20 s";
        return o;
    }

    engine::testing::TempDir dir;
    engine::HttpClient* http = nullptr;
};

TEST_F(RedeemServiceTest, ACodeCreditsFiveHundredPipsSavesThemAndIsSpentForGood) {
    ServiceProcess service(writeCodes(sampleCodes()));
    // rfind() with position 0 can only match at the start, so this is a prefix test. It has to
    // stop the test, because base() is empty when the service did not come up.
    ASSERT_EQ(service.firstLine().rfind("listening on http://127.0.0.1:", 0), 0u) << service.firstLine();
    Upgrades& u = open(service.base());

    const Outcome first = redeem(u, "quiblo500");  // typed in lower case
    EXPECT_EQ(first.successes, 1);
    EXPECT_TRUE(first.failures.empty());
    EXPECT_EQ(Common::Data->Bank, 600);
    EXPECT_EQ(u.balance()->text(), "PIPS: 000600") << "shown at once";
    // Saved at once: a fresh load of the store has the PIPs.
    EXPECT_EQ(GameData().Bank, 600);
    // Reads the entry from disk: it proves that the code was marked as spent and that the device
    // id travelled with the request.
    const json marked = readCodes()["codes"][0];
    EXPECT_EQ(marked["fulfilled"], true);
    EXPECT_EQ(marked["fulfilledBy"], "test-device");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), "codes.json") << "no temporary file is left behind";
    }

    const Outcome again = redeem(u, "QUIBLO500");
    EXPECT_EQ(again.successes, 0);
    EXPECT_EQ(again.failures, std::vector<std::string>{CodeRedemption::ALREADY_REDEEMED});
    EXPECT_EQ(Common::Data->Bank, 600);

    // A restarted service still knows.
    service.stop();
    // stop() has waited for the first process to end, so the second one starts from the finished
    // file. It gets a port of its own, which is why the shop is given a new address.
    ServiceProcess restarted(dir.sub("codes.json"));
    u.setServiceAddress(restarted.base());
    EXPECT_EQ(redeem(u, "quiblo500").failures, std::vector<std::string>{CodeRedemption::ALREADY_REDEEMED});
}

TEST_F(RedeemServiceTest, RefusedCodesFailWithTheirMessages) {
    ServiceProcess service(writeCodes(sampleCodes()));
    Upgrades& u = open(service.base());
    const struct {
        const char* code;
        std::string message;
    } cases[] = {{"oldcode1", CodeRedemption::EXPIRED},
                 {"usedcode", CodeRedemption::ALREADY_REDEEMED},
                 {"NOSUCHCODE", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const Outcome o = redeem(u, c.code);
        EXPECT_EQ(o.successes, 0);
        // Comparing the whole vector also demands exactly one failure callback. For an unknown
        // code that callback carries an empty message.
        EXPECT_EQ(o.failures, std::vector<std::string>{c.message});
    }
    EXPECT_EQ(Common::Data->Bank, 100);
    // An unspent entry has no "fulfilled" key at all, so value() supplies false in its place.
    EXPECT_EQ(readCodes()["codes"][0].value("fulfilled", false), false) << "nothing was spent";
}

TEST_F(RedeemServiceTest, AnAnswerThatIsNotJsonIsNoAnswer) {
    httplib::Server page;
    // One request per connection, so no worker is left waiting on an idle connection when the
    // server is stopped and its thread joined.
    page.set_keep_alive_max_count(1);
    page.Post(R"(/redeem/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>502 Bad Gateway</body></html>", "text/html");
    });
    // Binding on this thread makes the port known before open() needs it. Only the accept loop
    // runs on the other thread.
    const int port = page.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&page] { page.listen_after_bind(); });
    Upgrades& u = open("http://127.0.0.1:" + std::to_string(port));
    const Outcome o = redeem(u, "QUIBLO500");
    page.stop();
    // The thread must be joined before it goes out of scope, or its destructor ends the program.
    // For the same reason no ASSERT_ may stand between its start and this line.
    serving.join();
    EXPECT_EQ(o.failures, std::vector<std::string>{""});
    EXPECT_EQ(Common::Data->Bank, 100);
}

TEST_F(RedeemServiceTest, AServiceThatIsDownFailsWithNoMessage) {
    const RawSocket nobody(false);
    Upgrades& u = open(nobody.base());
    const Outcome o = redeem(u, "QUIBLO500");
    EXPECT_EQ(o.successes, 0);
    EXPECT_EQ(o.failures, std::vector<std::string>{""});
}

class RedeemTimeoutTest : public RedeemServiceTest {
protected:
    // Both limits lie far below the 20 s that redeem() waits, so the client gives up first.
    // Connecting to the listening socket succeeds, which leaves the 400 ms total to end the
    // request.
    engine::HttpBounds bounds() const override {
        engine::HttpBounds b;
        b.connectTimeout = std::chrono::milliseconds(300);
        b.totalTimeout = std::chrono::milliseconds(400);
        return b;
    }
};

TEST_F(RedeemTimeoutTest, AServiceThatNeverAnswersTimesOutWithNoMessage) {
    const RawSocket silent(true);
    Upgrades& u = open(silent.base());
    const Outcome o = redeem(u, "QUIBLO500");
    EXPECT_EQ(o.failures, std::vector<std::string>{""});
}

TEST_F(RedeemServiceTest, AHugeCodeIsRefusedUnreadAndSpendsNothing) {
    ServiceProcess service(writeCodes(sampleCodes()));
    Upgrades& u = open(service.base());
    const Outcome o = redeem(u, std::string(10000, 'q'));
    EXPECT_EQ(o.failures, std::vector<std::string>{""});

    // The shop's callback shows only an empty message, so a second request goes straight to the
    // service to see the status itself. Its 5000 characters are already too many.
    httplib::Client client("127.0.0.1", service.port());
    const json big{{"itemId", std::string(5000, 'Q')}, {"deviceId", "x"}};
    const auto res = client.Post("/redeem/" + Constants::TD_GAMEAPI_ID + "/", big.dump(), "application/json");
    // The result is empty when no HTTP answer came at all, so it has to be checked before it is
    // dereferenced.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
}

TEST_F(RedeemServiceTest, TheServiceAnswersBadRequestsInItsOwnForm) {
    ServiceProcess service(writeCodes(sampleCodes()));
    httplib::Client client("127.0.0.1", service.port());
    const std::string path = "/redeem/" + Constants::TD_GAMEAPI_ID + "/";
    const struct {
        std::string path;
        std::string body;
        int status;
        const char* message;
    } cases[] = {
        {path, "not json", 400, "bad request"},
        {path, R"({"itemId": 42, "deviceId": "x"})", 400, "bad request"},
        {path, R"({"deviceId": "x"})", 400, "bad request"},
        {path, R"({"itemId": "QUIBLO500", "deviceId": 7})", 400, "bad request"},
        {"/redeem/11111111-2222-3333-4444-555555555555/", R"({"itemId": "QUIBLO500"})", 404, "unknown game"},
        {"/elsewhere/", R"({"itemId": "QUIBLO500"})", 404, "not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body + " at " + c.path);
        const auto res = client.Post(c.path, c.body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        // The last argument turns exceptions off: a body that is not JSON gives a discarded value,
        // which fails the is_object() check below and prints the body.
        const json answer = json::parse(res->body, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << res->body;
        EXPECT_EQ(answer["status"], "error");
        EXPECT_EQ(answer["error"]["errorMsg"], c.message);
    }
    // Several of the requests name the real code QUIBLO500, so this shows that a refused request
    // does not spend it.
    EXPECT_EQ(readCodes()["codes"][0].value("fulfilled", false), false);
}

TEST_F(RedeemServiceTest, AMalformedCodesFileStopsTheServiceWithAReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {{"{", "not a JSON object"},
                 {R"({"codes": 3})", "no list of codes"},
                 {R"({"codes": [{"code": "A", "pips": -5}]})", "pips must be"},
                 {R"({"codes": [{"pips": 5}]})", "needs a code"},
                 {R"({"codes": [{"code": "A", "pips": 5, "expired": "no"}]})", "expired must be"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Opening the file truncates the previous case's text, and the temporary stream closes it
        // before the service starts.
        std::ofstream(dir.sub("bad.json")) << c.text;
        ServiceProcess service(dir.sub("bad.json"));
        EXPECT_NE(service.firstLine().find(c.reason), std::string::npos) << service.firstLine();
        EXPECT_NE(service.firstLine().find("bad.json"), std::string::npos) << "names the file";
        // wait() sends no signal, so 2 is the status the service chose itself. A child ended by
        // SIGTERM would give 128 + 15 = 143.
        EXPECT_EQ(service.wait(), 2);
    }
    ServiceProcess missing(dir.sub("missing.json"));
    EXPECT_EQ(missing.wait(), 2);
}

}  // namespace
}  // namespace quiblo
