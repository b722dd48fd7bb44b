// The few file-system calls the store needs, behind an interface so faults and power cuts can be injected.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// What lies at a name, without following a symbolic link.
enum class FileKind {
    None,     // nothing
    Regular,  // a plain file
    Other,    // a directory, FIFO, socket, device or symbolic link
};

// The outcome of reading a whole file.
struct FileReadResult {
    enum class Status {
        Ok,          // `data` holds the file
        Absent,      // no such file
        NotRegular,  // a directory, FIFO, device or link stands at the name
        TooLarge,    // larger than the caller accepts
        Failed,      // the system refused or failed to read it (permission, I/O error, ...)
    };
    Status status = Status::Absent;
    std::string data;
    std::string error;  // for anything but Ok and Absent: a readable reason with the OS's words
};

// Calls that can fail answer an empty string on success or a readable error
// message (with the OS's reason) on failure.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Creates `path` and any missing parents; `created` tells whether anything was made.
    virtual std::string makeDirectories(const std::string& path, bool& created) = 0;
    // Reads a whole regular file. Never blocks on opening (a FIFO is refused, not waited on)
    // and never follows a symbolic link at the name.
    virtual FileReadResult readFile(const std::string& path, std::size_t maxBytes) = 0;
    // Creates `path`, which must not exist yet (`existed` tells when it did), holding
    // exactly `data`, flushed to the disk. Exclusive: no other writer can share the file.
    virtual std::string createFileSynced(const std::string& path, const std::string& data, bool& existed) = 0;
    // Atomically gives the file at `from` the name `to`, replacing what `to` named.
    virtual std::string rename(const std::string& from, const std::string& to) = 0;
    // A second name for an existing file (a hard link); `to` must not exist.
    virtual std::string link(const std::string& from, const std::string& to) = 0;
    virtual FileKind kind(const std::string& path) = 0;
    // Makes the names in the directory (creations, renames, removals) durable.
    virtual std::string syncDirectory(const std::string& path) = 0;
    // Removes a name that is not a directory; an absent one is success.
    virtual std::string removeFile(const std::string& path) = 0;
    // The names in a directory (without "." and ".."); empty when it cannot be listed.
    virtual std::vector<std::string> list(const std::string& directory) = 0;
};

}  // namespace engine
