// The desktop's store: the data directory's lock, the crash-safe file store, written behind.
#pragma once

#include <memory>
#include <string>

#include "engine/store/DataDirectoryLock.h"
#include "engine/store/WriteBehindStore.h"

namespace engine {

// Holds the data directory's lock for as long as it lives, and lets go of it
// only after the last pending save is on the disk.
class DesktopStore : public WriteBehindStore {
public:
    // The exit status of a copy of the game that found its data directory taken.
    static constexpr int kExitBusy = 3;

    struct Opened {
        std::unique_ptr<DesktopStore> store;  // null when busy
        bool busy = false;
        std::string message;  // for the player, when busy
    };

    // Claims the directory and opens its store. Where no lock can be made (a
    // read-only disk, a file system without locks) the store opens all the same,
    // with a log line: only another running copy is a reason to refuse.
    static Opened open(const std::string& directory);

    // open(), and when another copy holds the directory: the message on stderr
    // and in a message box, then the process ends with kExitBusy.
    static std::unique_ptr<DesktopStore> openOrExit(const std::string& directory);

    ~DesktopStore() override;

private:
    DesktopStore(const std::string& directory, std::shared_ptr<DataDirectoryLock> lock);

    std::shared_ptr<DataDirectoryLock> lock_;
};

}  // namespace engine
