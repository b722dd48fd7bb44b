// The code-redemption request to the maker's in-game service and how its answers are read.
#pragma once

#include <cstddef>
#include <string>

#include "engine/http/HttpClient.h"

namespace quiblo {

// The request is a POST to base + "/redeem/" + game id + "/" with a JSON body
// of exactly two members, "itemId" (the code in upper case) and "deviceId".
// Both are string values made by the JSON library, whatever they hold.
// An answer counts only when it is a JSON object of the known shape:
//     {"status": "success", "data": {"type": "pips", "value": 500}}
//     {"status": "...", "error": {"errorMsg": "item expired"}}
// Anything else (no answer, not JSON, too large or too deep, a member of the
// wrong type) is no answer.
class CodeRedemption {
public:
    CodeRedemption() = delete;

    // Codes shorter than this (in characters) are never sent.
    static constexpr std::size_t MIN_LENGTH = 6;
    // An answer body longer than this, or nested deeper, is no answer.
    static constexpr std::size_t MAX_ANSWER_BYTES = 16 * 1024;
    static constexpr int MAX_ANSWER_DEPTH = 8;

    static inline const std::string EXPIRED = "Sorry, that code expired.";
    static inline const std::string ALREADY_REDEEMED = "Sorry, that code was already redeemed.";

    enum class Outcome { NoAnswer, Redeemed, Refused };
    struct Answer {
        Outcome outcome = Outcome::NoAnswer;
        // Refused: the message for the player ("" for none).
        std::string message;
        // Redeemed: the PIPs to credit (0 when the answer credits none).
        int pips = 0;
    };

    // At least MIN_LENGTH characters (UTF-8 sequences count once).
    static bool longEnough(const std::string& code);
    static std::string url(const std::string& base, const std::string& gameId);
    static engine::HttpHeaders headers();
    static std::string body(const std::string& code, const std::string& deviceId);
    static Answer read(const engine::HttpResponse& response);
};

}  // namespace quiblo
