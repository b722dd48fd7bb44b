// RedeemServer: the route, the body checks, and the answer forms of the redemption service.
#include "tools/redeem_service/RedeemServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

namespace redeem {
namespace {

// Puts an HTTP front on a CodeBook. The constructor sets the limits and registers one POST route,
// whose handler checks the game id, then the body, then asks the book to redeem and turns its
// result into a status and a JSON answer. The caller has to bind before serving, and stop makes
// serve return. The book is held by reference and must outlive the server.
std::string answerError(const std::string& message) {
    return nlohmann::json{{"status", "error"}, {"error", {{"errorMsg", message}}}}.dump();
}

std::string answerPips(int pips) {
    return nlohmann::json{{"status", "success"}, {"data", {{"type", "pips"}, {"value", pips}}}}.dump();
}

void reply(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

RedeemServer::RedeemServer(CodeBook& book) : book_(book), server_(std::make_unique<httplib::Server>()) {
    server_->set_payload_max_length(MAX_BODY_BYTES);
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
    // One request per connection: a stop never waits on an idle client's connection.
    server_->set_keep_alive_max_count(1);
    // The id is a single path segment and the final slash is required: /redeem/abc/ matches, while
    // /redeem/abc and /redeem/a/b/ do not.
    server_->Post(R"(/redeem/([^/]+)/)", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string game = req.matches[1];
        if (!book_.servesGame(game)) return reply(res, 404, answerError("unknown game"));
        const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
        // The order matters: members are looked up only once the body is known to be an object,
        // and read as strings only after their type is checked.
        if (body.is_discarded() || !body.is_object() || !body.contains("itemId") || !body["itemId"].is_string() ||
            body["itemId"].get<std::string>().empty() || (body.contains("deviceId") && !body["deviceId"].is_string())) {
            return reply(res, 400, answerError("bad request"));
        }
        // Without a deviceId the redemption is recorded with an empty one.
        const std::string device = body.value("deviceId", std::string());
        const CodeBook::Redemption r = book_.redeem(body["itemId"].get<std::string>(), device, nowSeconds());
        switch (r.result) {
            case CodeBook::Result::Redeemed: return reply(res, 200, answerPips(r.pips));
            case CodeBook::Result::Expired: return reply(res, 410, answerError("item expired"));
            case CodeBook::Result::AlreadyFulfilled: return reply(res, 409, answerError("item already fulfilled"));
            case CodeBook::Result::Unknown: return reply(res, 404, answerError("item not found"));
            case CodeBook::Result::StorageFailed: break;
        }
        std::fprintf(stderr, "redeem_service: could not write the codes file; the code stays unredeemed\n");
        reply(res, 500, answerError("storage failed"));
    });
    // Everything else (other paths, refused bodies) still answers in the service's form.
    server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library also calls this handler for error statuses set by the route above, so a body
        // already written is kept.
        if (!res.body.empty()) return;
        res.set_content(answerError(res.status == 413 ? "request too large" : "not found"), "application/json");
    });
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it.
RedeemServer::~RedeemServer() = default;

int RedeemServer::bind(const std::string& host, int port) {
    if (port == 0) return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

// Blocks the calling thread, so stop has to come from another one.
bool RedeemServer::serve() { return server_->listen_after_bind(); }

void RedeemServer::stop() { server_->stop(); }

}  // namespace redeem
