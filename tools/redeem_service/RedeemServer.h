// The local code-redemption service: the game's POST /redeem/<game id>/ over HTTP, answered from a CodeBook.
#pragma once

#include <memory>
#include <string>

#include "tools/redeem_service/CodeBook.h"

namespace httplib {
class Server;
}

namespace redeem {

// Answers, as the game reads them:
//     {"status": "success", "data": {"type": "pips", "value": 500}}
//     {"status": "error", "error": {"errorMsg": "item expired"}}            (also "item already fulfilled",
//                                                                           "item not found", "bad request", ...)
// A request body over MAX_BODY_BYTES is refused (413) unread. The body must
// be a JSON object whose "itemId" is a non-empty string and whose "deviceId",
// when given, is a string.
class RedeemServer {
public:
    static constexpr size_t MAX_BODY_BYTES = 4096;

    explicit RedeemServer(CodeBook& book);
    ~RedeemServer();
    RedeemServer(const RedeemServer&) = delete;
    RedeemServer& operator=(const RedeemServer&) = delete;

    // Binds host:port (port 0 picks a free one); the port bound, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when it could not.
    bool serve();
    void stop();

private:
    CodeBook& book_;
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace redeem
