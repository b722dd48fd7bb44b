// The few file-system calls the store needs, behind an interface so faults can be injected.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Calls that can fail answer an empty string on success or a readable error
// message (with the OS's reason) on failure.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Creates `path` and any missing parents; `created` tells whether anything was made.
    virtual std::string makeDirectories(const std::string& path, bool& created) = 0;
    // Reads a whole file; nullopt with `error` left empty means it does not exist.
    virtual std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes, std::string& error) = 0;
    // Makes `path` hold exactly `data` (creating it if needed) and flushes it to the
    // disk. An existing file is overwritten in place, so its blocks are reused.
    virtual std::string writeFileSynced(const std::string& path, const std::string& data) = 0;
    virtual std::string rename(const std::string& from, const std::string& to) = 0;
    // A second name for an existing file (a hard link); `to` must not exist.
    virtual std::string link(const std::string& from, const std::string& to) = 0;
    virtual bool exists(const std::string& path) = 0;
    // How many names the file has (0 when it does not exist).
    virtual int linkCount(const std::string& path) = 0;
    virtual std::string syncDirectory(const std::string& path) = 0;
    virtual std::string removeFile(const std::string& path) = 0;  // absent is success
};

}  // namespace engine
