// The list of texture names the game looks up, read from manifest.txt.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace artgen {

// Lines hold names with {a,b,...} alternatives (nested groups allowed, empty
// alternatives too); '#' starts a comment. Expansion keeps the written order.
class Manifest {
public:
    static std::optional<std::vector<std::string>> load(const std::string& path);
    // Expands one pattern; nullopt when its braces do not balance.
    static std::optional<std::vector<std::string>> expand(const std::string& pattern);
};

}  // namespace artgen
