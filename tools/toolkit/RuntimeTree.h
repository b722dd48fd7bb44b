// Where a tool finds the runtime tree it was installed with, and the level table in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quiblo::tools {

// The runtime tree is the folder the tool's executable sits in, with the
// generated mobile-assets/ beside it; a copied tree brings its own table.
class RuntimeTree {
public:
    // The executable's folder (from the system; argv[0]'s folder as a fallback).
    static std::filesystem::path executableDirectory(const char* argv0);

    // The level table a tool reads: `given` (--levels FILE) when set, else the
    // runtime tree's mobile-assets/levels.json. Never a file of the source tree.
    static std::filesystem::path levelTable(const std::optional<std::string>& given,
                                            const std::filesystem::path& exeDir);

    // Empty when `path` is a readable file; else the message to print.
    static std::string missingLevelTable(const std::filesystem::path& path, bool given);
};

}  // namespace quiblo::tools
