// A throw-away install directory for asset tests, with helpers that write small PNG and XML files.
#pragma once

#include "engine/display/ImageData.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace testing_assets {

// Creates an empty directory under the system's temporary path, fills it through helpers that take
// paths relative to that root, and deletes the whole tree on destruction. Copying is disabled
// because two owners would remove the same directory.
class AssetFolder {
public:
    AssetFolder() {
        static std::atomic<int> counter{0};
        // The process id separates test processes running side by side, and the counter separates
        // folders within one process.
        root_ = std::filesystem::temp_directory_path() /
                ("quiblo-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A reused process id could meet leftovers of a crashed run, so the directory is emptied
        // first.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~AssetFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(root_, ec);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path path(const std::string& relative) const { return root_ / relative; }

    void writeText(const std::string& relative, const std::string& text) const {
        const auto p = path(relative);
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the helper returns.
        std::ofstream(p, std::ios::binary) << text;
    }
    void writePng(const std::string& relative, int w, int h, engine::Color fill = {255, 255, 255, 255}) const {
        const auto p = path(relative);
        std::filesystem::create_directories(p.parent_path());
        engine::ImageData(w, h, fill).savePng(p.string());
    }
    // Cuts a file to its first `bytes` bytes (a truncated download).
    void truncate(const std::string& relative, std::uintmax_t bytes) const {
        std::filesystem::resize_file(path(relative), bytes);
    }

private:
    std::filesystem::path root_;
};

}  // namespace testing_assets
