// One running copy per player data directory: a lock file held for the life of the process.
#pragma once

#include <memory>
#include <string>

namespace engine {

// Two copies of the game saving into one directory would tear each other's
// records, so each takes an exclusive lock on "<directory>/instance.lock" at
// start-up. The lock is an flock(2) lock on an open file: the kernel lets it go
// when the process ends however it ends, so a crash never leaves a stale lock.
//
// Inside one process the directory's lock is shared: claiming it again (a
// second set of desktop services) answers the lock already held.
class DataDirectoryLock {
public:
    static inline const std::string FILE_NAME = "instance.lock";

    enum class Outcome {
        Held,         // this process holds the directory
        Busy,         // another process holds it
        Unavailable,  // no lock could be made here (no directory, read-only disk, no locking); not refused
    };

    struct Claim {
        Outcome outcome = Outcome::Unavailable;
        std::shared_ptr<DataDirectoryLock> lock;  // set when held
        std::string message;                      // why, when not held
    };

    // Creates the directory if needed, then takes or shares its lock.
    static Claim claim(const std::string& directory);

    // A lock of its own, never shared: what another process would hold (for tests).
    static Claim claimUnshared(const std::string& directory);

    // What the player is told when another copy holds the directory.
    static std::string busyMessage(const std::string& directory);

    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    const std::string& path() const { return path_; }

private:
    DataDirectoryLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::string path_;
    int fd_ = -1;
};

}  // namespace engine
