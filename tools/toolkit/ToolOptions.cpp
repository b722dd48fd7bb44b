// Parsing the tools' command lines.
#include "tools/toolkit/ToolOptions.h"

#include <charconv>

namespace quiblo::tools {

// Turns the command line into a list of name and value pairs that the getters search. Parsing
// stops at the first argument it cannot place and keeps the message, so callers test ok() before
// they rely on the values.
ToolOptions::ToolOptions(int argc, const char* const* argv, const std::set<std::string>& withValue,
                         const std::set<std::string>& flags) {
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string arg = argv[i];
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only arguments starting with "--" are split, at the first "=": "--level=a=b" gives the
        // value "a=b".
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        if (withValue.contains(name)) {
            if (inlineValue) {
                given_.emplace_back(name, *inlineValue);
            } else if (i + 1 < argc && argv[i + 1] != nullptr) {
                // The next argument is taken as the value even if it starts with "--", and ++i
                // keeps it from being parsed again.
                given_.emplace_back(name, argv[++i]);
            } else {
                error_ = name + " needs a value";
                return;
            }
        } else if (flags.contains(name)) {
            if (inlineValue) {
                error_ = name + " takes no value";
                return;
            }
            given_.emplace_back(name, "");
        } else {
            error_ = "unknown argument: " + arg;
            return;
        }
    }
}

bool ToolOptions::has(const std::string& name) const {
    for (const auto& [n, v] : given_) {
        if (n == name) return true;
    }
    return false;
}

std::optional<std::string> ToolOptions::value(const std::string& name) const {
    std::optional<std::string> found;
    for (const auto& [n, v] : given_) {
        if (n == name) found = v;
    }
    return found;
}

std::optional<long long> ToolOptions::integer(const std::string& name, bool& bad) const {
    const std::optional<std::string> text = value(name);
    if (!text) return std::nullopt;
    long long v = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // from_chars stops at the first character that does not fit, so "20x" yields 20 with end short
    // of the text and is refused. bad is never cleared here; the caller sets it to false first.
    if (ec != std::errc() || end != text->data() + text->size() || text->empty()) {
        bad = true;
        return std::nullopt;
    }
    return v;
}

}  // namespace quiblo::tools
