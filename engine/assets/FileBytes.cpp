// Capped whole-file reads for the asset loaders.
#include "engine/assets/FileBytes.h"

#include <fstream>
#include <system_error>

namespace engine {

// Gives back a regular file's whole contents, or nullopt with the reason in `error`. The size
// comes from the file's metadata and is checked against the cap before the buffer is allocated, so
// an oversized file is neither allocated for nor opened.
std::optional<std::string> readFileBytes(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // An existing directory leaves `ec` clear, so it too is reported as "not found".
        error = ec ? ec.message() : "not found";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    if (size > maxBytes) {
        error = "too large (" + std::to_string(size) + " bytes, limit " + std::to_string(maxBytes) + ")";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after file_size() comes up short here; without this check the result
    // would end in zero bytes.
    if (static_cast<std::size_t>(in.gcount()) != bytes.size()) {
        error = "read failed";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
