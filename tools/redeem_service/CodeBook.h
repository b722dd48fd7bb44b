// The redemption service's codes: read from a small JSON file, each redeemed once, the file rewritten crash-safely.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace redeem {

// The file:
//     {"gameId": "<the game's id at the service>",
//      "codes": [{"code": "QUIBLO500", "pips": 500, "expired": false}, ...]}
// A redeemed code gets "fulfilled": true, "fulfilledBy" (the device id) and
// "fulfilledAt" (Unix seconds); members the book does not know are kept.
// Codes match whatever their case. Every redemption that changes the file
// writes a new copy beside it (exclusive, synced) and renames it over the
// old one, so a crash leaves either the old file or the new one, never a
// torn one; when that fails the code stays unredeemed. Safe to use from
// several threads.
class CodeBook {
public:
    enum class Result { Redeemed, Expired, AlreadyFulfilled, Unknown, StorageFailed };
    struct Redemption {
        Result result = Result::Unknown;
        int pips = 0;
    };

    // Reads the file; nothing (and `error` says why) when it is missing or malformed.
    static std::optional<CodeBook> load(const std::filesystem::path& file, std::string& error);

    CodeBook(CodeBook&& other) noexcept;
    CodeBook& operator=(CodeBook&&) = delete;

    // The id the book serves ("" when the file names none: any id is served).
    const std::string& gameId() const { return gameId_; }
    bool servesGame(const std::string& id) const;

    Redemption redeem(const std::string& code, const std::string& deviceId, long long nowSeconds);

private:
    CodeBook(std::filesystem::path file, nlohmann::json document, std::string gameId);
    bool save(const nlohmann::json& document) const;

    std::filesystem::path file_;
    nlohmann::json document_;
    std::string gameId_;
    mutable std::mutex mutex_;
};

}  // namespace redeem
