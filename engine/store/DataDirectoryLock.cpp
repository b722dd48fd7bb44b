// The data directory's lock file.
#include "engine/store/DataDirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "engine/store/PosixFileSystem.h"

namespace engine {
namespace {

std::mutex& heldMutex() {
    static std::mutex m;
    return m;
}

// The weak pointer lets a directory be found again without keeping its lock alive, so the last
// outside owner's release closes it.
struct HeldLock {
    pid_t owner = 0;  // a forked child inherits the map, not the right to share
    std::weak_ptr<DataDirectoryLock> lock;
};

// The locks this process holds, by directory, while anyone keeps them.
std::map<std::string, HeldLock>& held() {
    static std::map<std::string, HeldLock> locks;
    return locks;
}

// "/data//" and "/data" become one map key; a lone "/" is kept.
std::string withoutTrailingSlash(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    return directory;
}

}  // namespace

std::string DataDirectoryLock::busyMessage(const std::string& directory) {
    return "Quiblo is already running and using the player's data in " + withoutTrailingSlash(directory) +
           ". Close the other copy of Quiblo (or the level viewer), then start it again.";
}

// Failures keep the default outcome, Unavailable; only a lock conflict answers Busy.
DataDirectoryLock::Claim DataDirectoryLock::claimUnshared(const std::string& given) {
    Claim claim;
    const std::string directory = withoutTrailingSlash(given);
    if (directory.empty()) {
        claim.message = "no data directory to lock";
        return claim;
    }
    bool created = false;
    if (std::string e = PosixFileSystem().makeDirectories(directory, created); !e.empty()) {
        claim.message = e;
        return claim;
    }
    const std::string path = directory + "/" + FILE_NAME;
    // O_CLOEXEC matters because an flock belongs to the open file: a program started by exec would
    // otherwise inherit the descriptor and could keep the directory locked after this process
    // ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        claim.message = "cannot open " + path + ": " + std::strerror(errno);
        return claim;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        claim.message = path + " is not a regular file";
        return claim;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close(), which may change errno.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            claim.outcome = Outcome::Busy;
            claim.message = busyMessage(directory);
        } else {
            claim.message = "cannot lock " + path + ": " + std::strerror(err);
        }
        return claim;
    }
    claim.outcome = Outcome::Held;
    // The constructor is private, so std::make_shared cannot reach it. From here the object owns
    // fd.
    claim.lock.reset(new DataDirectoryLock(path, fd));
    return claim;
}

DataDirectoryLock::Claim DataDirectoryLock::claim(const std::string& given) {
    const std::string directory = withoutTrailingSlash(given);
    // Held through the whole claim: two threads opening the file separately would conflict, and
    // one would get Busy from its own process.
    std::lock_guard lock(heldMutex());
    if (auto it = held().find(directory); it != held().end() && it->second.owner == ::getpid()) {
        // An expired entry falls through to a fresh claim, which replaces it below.
        if (auto existing = it->second.lock.lock()) return {Outcome::Held, existing, {}};
    }
    Claim claim = claimUnshared(directory);
    if (claim.lock) held()[directory] = {::getpid(), claim.lock};
    return claim;
}

// Closing releases the flock unless a forked child still has the descriptor; the file itself stays
// on the disk.
DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
