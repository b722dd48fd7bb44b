// Finding the runtime tree beside a tool's executable.
#include "tools/toolkit/RuntimeTree.h"

#include <system_error>

#include "game/data/LevelTable.h"

namespace quiblo::tools {

// Works out which level table a tool reads and what to print when it is not there. levelTable()
// only builds the path, from the option or from the folder executableDirectory() found;
// missingLevelTable() is the step that looks at the disk.
std::filesystem::path RuntimeTree::executableDirectory(const char* argv0) {
    std::error_code ec;
    // Linux names the running executable here, whatever the working directory.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path();
    if (argv0 != nullptr) {
        // A bare program name resolves against the working directory, so this gives the right
        // folder only when argv[0] carries a usable path.
        const std::filesystem::path p = std::filesystem::absolute(argv0, ec);
        if (!ec) return p.parent_path();
    }
    return std::filesystem::current_path(ec);
}

std::filesystem::path RuntimeTree::levelTable(const std::optional<std::string>& given,
                                              const std::filesystem::path& exeDir) {
    if (given) return *given;
    return exeDir / "mobile-assets" / LevelTable::FILE_NAME;
}

std::string RuntimeTree::missingLevelTable(const std::filesystem::path& path, bool given) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return "";
    std::string message = "no level table at " + path.string();
    if (!given) message += " (the runtime tree beside the program has none; pass --levels FILE)";
    return message;
}

}  // namespace quiblo::tools
