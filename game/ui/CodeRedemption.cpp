// CodeRedemption: building the request and reading the three kinds of answer strictly.
#include "game/ui/CodeRedemption.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/Menu.h"

namespace quiblo {
namespace {

using nlohmann::json;

// Builds the URL, headers and JSON body of a redeem request and turns the HTTP response into an
// Answer. In read, a transport error or an unparsable body ends at once; after that the "status"
// member picks the branch. "success" leads to Redeemed, with PIPs where the data carries them, and
// anything else leads to Refused, with a player message where the error text is recognised.
CodeRedemption::Answer noAnswer() { return {}; }

// A whole positive number of PIPs that fits the bank; 0 otherwise.
int wholePips(double value) {
    // Written as !(value >= 1) so that NaN is turned away too. The upper bound must hold before
    // the cast, since converting an out-of-range double to int is undefined. 500 passes; 0, -5 and
    // 2.5 give 0.
    if (!(value >= 1) || value > std::numeric_limits<int>::max() || std::floor(value) != value) return 0;
    return static_cast<int>(value);
}

}  // namespace

bool CodeRedemption::longEnough(const std::string& code) {
    std::size_t characters = 0;
    // Six two-byte letters fill 12 bytes but count as 6; the unsigned type keeps the bit test free
    // of sign extension.
    for (unsigned char c : code) {
        // Continuation bytes belong to the character before them.
        if ((c & 0xC0) != 0x80) ++characters;
        if (characters >= MIN_LENGTH) return true;
    }
    return false;
}

std::string CodeRedemption::url(const std::string& base, const std::string& gameId) {
    // Trailing slashes are dropped so that a base with or without them yields the same URL.
    std::string root = base;
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root + "/redeem/" + gameId + "/";
}

engine::HttpHeaders CodeRedemption::headers() { return {{"Content-Type", "application/json"}}; }

std::string CodeRedemption::body(const std::string& code, const std::string& deviceId) {
    json request = json::object();
    request["itemId"] = Menu::upper(code);
    request["deviceId"] = deviceId;
    return engine::dumpJson(request);
}

CodeRedemption::Answer CodeRedemption::read(const engine::HttpResponse& response) {
    if (response.error != engine::HttpError::None) return noAnswer();
    // A status outside 200..299 is only logged; the body is still read, so a refusal sent with an
    // error status keeps its message.
    if (response.status < 200 || response.status >= 300) {
        engine::log("redeem: the service answered status " + std::to_string(response.status));
    }
    const engine::JsonParseResult parsed =
        engine::parseJson(response.body, {.maxBytes = MAX_ANSWER_BYTES, .maxDepth = MAX_ANSWER_DEPTH});
    if (!parsed || !parsed.value->is_object()) return noAnswer();
    const json& answer = *parsed.value;

    const auto status = answer.find("status");
    // A missing status is not an error here: it falls through to the refusal branch, so {} gives
    // Refused with no message.
    if (status != answer.end() && !status->is_string()) return noAnswer();
    if (status != answer.end() && *status == "success") {
        Answer redeemed{.outcome = Outcome::Redeemed};
        const auto data = answer.find("data");
        if (data == answer.end() || data->is_null()) return redeemed;
        if (!data->is_object()) return noAnswer();
        const auto type = data->find("type");
        if (type == data->end()) return redeemed;
        if (!type->is_string()) return noAnswer();
        // Another type of reward still counts as redeemed, with pips left at 0.
        if (*type != "pips") return redeemed;
        const auto value = data->find("value");
        if (value == data->end() || value->is_null()) return redeemed;
        if (value->is_number()) {
            redeemed.pips = wholePips(value->get<double>());
        } else if (value->is_string()) {
            // A number written as text still reads as one.
            const std::string& text = value->get_ref<const std::string&>();
            // "500" gives 500, while text that is not a number leaves the answer Redeemed with 0
            // PIPs.
            const engine::JsonParseResult number = engine::parseJson(text, {.maxBytes = 64, .maxDepth = 1});
            if (number && number.value->is_number()) redeemed.pips = wholePips(number.value->get<double>());
        } else {
            return noAnswer();
        }
        return redeemed;
    }

    Answer refused{.outcome = Outcome::Refused};
    const auto error = answer.find("error");
    if (error == answer.end() || error->is_null()) return refused;
    if (!error->is_object()) return noAnswer();
    const auto message = error->find("errorMsg");
    if (message == error->end() || message->is_null()) return refused;
    if (!message->is_string()) return noAnswer();
    // The match is exact, case included; any other text leaves the message empty.
    if (*message == "item expired") refused.message = EXPIRED;
    if (*message == "item already fulfilled") refused.message = ALREADY_REDEEMED;
    return refused;
}

}  // namespace quiblo
