// CodeBook: validation of the codes file, one redemption per code, and the write-rename-sync that keeps the file whole.
#include "tools/redeem_service/CodeBook.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace redeem {
namespace {

// Keeps the redeemable codes as a JSON document in memory, mirrored by a file. The load function
// checks the whole structure up front, so redeem can read entries without checking their types
// again. A redemption marks a copy of the document, save puts that copy on disk, and only then
// does it replace the one in memory, all under one mutex. Codes and game ids are compared in upper
// case, which touches ASCII letters alone and leaves other bytes as they are.
std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Writes the whole buffer, resuming after interruptions.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as a failure too, so the loop cannot spin without progress.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename is an entry in the directory, so the directory needs its own fsync to make it durable.
// An empty path comes from a file named without a directory and stands for the current one.
bool syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The book refuses files larger than this: it is meant for a handful of codes.
constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

}  // namespace

std::optional<CodeBook> CodeBook::load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such file";
        return std::nullopt;
    }
    // On an error file_size returns the largest possible value, so a file whose size cannot be
    // read is refused here as well.
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        error = file.string() + ": larger than 4 MiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON yields a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = file.string() + ": not a JSON object";
        return std::nullopt;
    }
    std::string gameId;
    if (doc.contains("gameId")) {
        if (!doc["gameId"].is_string()) {
            error = file.string() + ": gameId is not a string";
            return std::nullopt;
        }
        gameId = doc["gameId"].get<std::string>();
    }
    if (!doc.contains("codes") || !doc["codes"].is_array()) {
        error = file.string() + ": no list of codes";
        return std::nullopt;
    }
    for (size_t i = 0; i < doc["codes"].size(); ++i) {
        const nlohmann::json& c = doc["codes"][i];
        const std::string where = file.string() + ": codes[" + std::to_string(i) + "]: ";
        if (!c.is_object() || !c.contains("code") || !c["code"].is_string() || c["code"].get<std::string>().empty()) {
            error = where + "needs a code";
            return std::nullopt;
        }
        // An unsigned number too large for long long turns negative in the conversion and is
        // refused. The upper limit lets redeem read the value as an int.
        if (!c.contains("pips") || !c["pips"].is_number_integer() || c["pips"].get<long long>() < 0 ||
            c["pips"].get<long long>() > 2147483647) {
            error = where + "pips must be a whole number from 0 to 2147483647";
            return std::nullopt;
        }
        // Both flags may be absent and then count as false. A wrong type has to be refused here,
        // because value() in redeem would throw on it.
        for (const char* flag : {"expired", "fulfilled"}) {
            if (c.contains(flag) && !c[flag].is_boolean()) {
                error = where + flag + " must be true or false";
                return std::nullopt;
            }
        }
    }
    return CodeBook(file, std::move(doc), std::move(gameId));
}

CodeBook::CodeBook(std::filesystem::path file, nlohmann::json document, std::string gameId)
    : file_(std::move(file)), document_(std::move(document)), gameId_(std::move(gameId)) {}

// A mutex cannot be moved, so the new book starts with its own. The source's lock is not taken: no
// other thread may be using it during the move.
CodeBook::CodeBook(CodeBook&& other) noexcept
    : file_(std::move(other.file_)), document_(std::move(other.document_)), gameId_(std::move(other.gameId_)) {}

bool CodeBook::servesGame(const std::string& id) const { return gameId_.empty() || upper(id) == upper(gameId_); }

// The lock covers the lookup, the save and the update, so two requests for one code cannot both
// succeed.
CodeBook::Redemption CodeBook::redeem(const std::string& code, const std::string& deviceId, long long nowSeconds) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::string wanted = upper(code);
    nlohmann::json& codes = document_["codes"];
    for (size_t i = 0; i < codes.size(); ++i) {
        nlohmann::json& entry = codes[i];
        // The first match decides. If the file lists both "abc" and "ABC", the second entry is
        // never reached.
        if (upper(entry["code"].get<std::string>()) != wanted) continue;
        // Expiry is tested first, so a code that is both expired and fulfilled reports Expired.
        if (entry.value("expired", false)) return {Result::Expired, 0};
        if (entry.value("fulfilled", false)) return {Result::AlreadyFulfilled, 0};
        const int pips = entry["pips"].get<int>();
        // Marking a copy leaves document_ untouched when the save fails, so the code can be tried
        // again.
        nlohmann::json next = document_;
        nlohmann::json& marked = next["codes"][i];
        marked["fulfilled"] = true;
        marked["fulfilledBy"] = deviceId;
        marked["fulfilledAt"] = nowSeconds;
        if (!save(next)) return {Result::StorageFailed, 0};
        document_ = std::move(next);
        return {Result::Redeemed, pips};
    }
    return {Result::Unknown, 0};
}

bool CodeBook::save(const nlohmann::json& document) const {
    // Replacement characters for anything that is not UTF-8: the file stays readable.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::filesystem::path tmp = file_.string() + ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Left by a run of this process id that died mid-write: the book holds
        // the only lock on it now.
        ::unlink(tmp.c_str());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) return false;
    // The data must be on disk before the rename, or a crash could leave the new name pointing at
    // an incomplete file.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // The close stands first in the expression so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), file_.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    syncDirectory(file_.parent_path());
    // The directory sync's result is not counted: the file already carries the redemption, and
    // returning false would leave document_ behind it.
    return true;
}

}  // namespace redeem
