// What store tests look at on a real disk: raw file contents and the names in the data directory.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine::testing {

inline void writeRaw(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every name in the directory, sorted.
inline std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(directory)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The names that hold a record set aside as unreadable, sorted.
inline std::vector<std::string> setAsideIn(const std::string& directory) {
    std::vector<std::string> names = namesIn(directory);
    std::erase_if(names, [](const std::string& n) { return n.find(".unreadable-") == std::string::npos; });
    return names;
}

}  // namespace engine::testing
