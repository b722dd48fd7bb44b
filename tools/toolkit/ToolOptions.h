// The tools' command lines: every option as "--name value" or "--name=value", flags alone.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quiblo::tools {

// Reads argv against the options a tool knows: those that take a value
// (accepted as "--name value" and "--name=value") and flags. Anything else,
// a missing value or a value given to a flag, makes the parse fail with a
// message naming the argument.
class ToolOptions {
public:
    ToolOptions(int argc, const char* const* argv, const std::set<std::string>& withValue,
                const std::set<std::string>& flags);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    bool has(const std::string& name) const;
    // The last value given for `name`.
    std::optional<std::string> value(const std::string& name) const;
    // The value as a whole number; nullopt when absent; `bad` set when it is not one.
    std::optional<long long> integer(const std::string& name, bool& bad) const;

private:
    std::vector<std::pair<std::string, std::string>> given_;
    std::string error_;
};

}  // namespace quiblo::tools
