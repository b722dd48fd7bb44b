// Reads a whole asset file into memory with a size cap, reporting failures as text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Descriptors (atlas and font XML) are small; anything bigger is treated as corrupt
// before a parser ever sees it.
inline constexpr std::size_t kMaxDescriptorBytes = 4u * 1024u * 1024u;

// Returns the file's bytes, or nullopt with `error` saying why (missing, unreadable,
// larger than `maxBytes`). Never throws.
std::optional<std::string> readFileBytes(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string& error);

}  // namespace engine
