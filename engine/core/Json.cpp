// Bounded, exception-free JSON parsing and safe dumping.
#include "engine/core/Json.h"

namespace engine {
namespace {

using nlohmann::json;

// Builds the tree like nlohmann's own DOM parser but keeps the parse error's
// message instead of throwing it.
class RecordingSax {
public:
    // dom_ builds into root by reference, so root must outlive this object. The false tells dom_
    // not to throw parse errors.
    explicit RecordingSax(json& root) : dom_(root, false) {}

    // This and the events below go straight to dom_, which grows the tree; a false result stops
    // the parse.
    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(json::string_t& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    // Copies the message, as the exception belongs to the parser, and returns false to end the
    // parse.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        error_ = ex.what();
        return false;
    }

    const std::string& error() const { return error_; }

private:
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::string error_;
};

}  // namespace

// Tracks the number of open brackets and its peak in one pass, without recursion. Brackets inside
// strings do not count: [[1], "[["] has depth 2.
int scanJsonDepth(std::string_view text, int stopAt) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not end the string and an escaped backslash does not escape the quote after it.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // With a limit of 64 the 65th nested bracket returns 65 at once, which is all
                    // parseJson needs to refuse the text.
                    if (deepest > stopAt) return deepest;
                }
                break;
            case ']':
            case '}':
                // Unbalanced closers are the parser's to report; never go below 0.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

// Checks size, then depth, and only then builds the tree. A text exactly at either limit is
// accepted; a refusal leaves value empty and puts the reason in error.
JsonParseResult parseJson(std::string_view text, JsonLimits limits) {
    JsonParseResult result;
    if (text.size() > limits.maxBytes) {
        result.error = "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                       std::to_string(limits.maxBytes);
        return result;
    }
    if (scanJsonDepth(text, limits.maxDepth) > limits.maxDepth) {
        result.error = "JSON nests deeper than " + std::to_string(limits.maxDepth) + " levels";
        return result;
    }
    try {
        json root;
        RecordingSax sax(root);
        // The final true asks for strict parsing: anything but whitespace after the first value is
        // an error, so "1 2" fails.
        bool ok = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true);
        if (!ok || root.is_discarded()) {
            result.error = sax.error().empty() ? "JSON did not parse" : sax.error();
            return result;
        }
        // The text null gives a set optional holding a JSON null, so ok() is still true for it.
        result.value = std::move(root);
    } catch (const std::exception& ex) {
        // Only allocation failure can get here; it must not cross into the caller.
        result.value.reset();
        result.error = ex.what();
    }
    return result;
}

std::string dumpJson(const nlohmann::json& value) {
    try {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        // The fallback is itself valid JSON text, so a reader can still parse it.
        return "null";
    }
}

}  // namespace engine
