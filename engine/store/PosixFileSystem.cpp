// POSIX file calls for the store, each failure turned into a message.
#include "engine/store/PosixFileSystem.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Carries out the store's file operations through POSIX calls and turns errno into readable text.
// The calls that change something answer an empty string on success, while a read answers with a
// status. A new file is created exclusively, written in full and flushed before it is closed;
// giving it a lasting name then takes a rename or link and a sync of the directory. Open, read,
// write, flush, rename and link go through overridable steps, and the other system calls are made
// directly.
std::string failure(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

const char* kindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

}  // namespace

int PosixFileSystem::openFile(const char* path, int flags, unsigned mode) {
    return ::open(path, flags, static_cast<mode_t>(mode));
}
long PosixFileSystem::readSome(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }
long PosixFileSystem::writeSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
int PosixFileSystem::fsyncFile(int fd) {
#if defined(__linux__)
    // The data and the size are what a reader needs; skipping the time stamps
    // spares a journal commit.
    return ::fdatasync(fd);
#else
    return ::fsync(fd);
#endif
}
int PosixFileSystem::renameFile(const char* from, const char* to) { return ::rename(from, to); }
int PosixFileSystem::linkFile(const char* from, const char* to) { return ::link(from, to); }
int PosixFileSystem::fsyncDirectory(int fd) { return ::fsync(fd); }

// Creates each prefix of the path in turn: "a/b/c" tries "a", "a/b" and "a/b/c". Once one
// directory was made, created stays true even if a deeper one fails.
std::string PosixFileSystem::makeDirectories(const std::string& path, bool& created) {
    created = false;
    if (path.empty()) return "no directory given";
    std::string partial;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        // The last component has no slash after it; ending it at the size puts pos one past the
        // end, which stops the loop.
        if (slash == std::string::npos) slash = path.size();
        partial = path.substr(0, slash);
        pos = slash + 1;
        // An absolute path starts with an empty prefix, the root, which needs no making.
        if (partial.empty() || partial == ".") continue;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            created = true;
            continue;
        }
        // Kept because the stat below may overwrite errno. A plain file in the way is thus
        // reported with the error from mkdir.
        int err = errno;
        struct stat st {};
        if (err == EEXIST && ::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        return failure("cannot create directory", partial, err);
    }
    return {};
}

// Opens first and then examines the open descriptor, so the checks and the bytes concern the same
// file even if the name is replaced meanwhile. Data is left empty for each status but Ok.
FileReadResult PosixFileSystem::readFile(const std::string& path, std::size_t maxBytes) {
    FileReadResult result;
    // Non-blocking, so a FIFO at the name answers at once instead of waiting for
    // a writer; no following a link planted at the name.
    int fd = openFile(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        int err = errno;
        // A missing file is an ordinary outcome and carries no error text.
        if (err == ENOENT) {
            result.status = FileReadResult::Status::Absent;
        } else if (err == ELOOP || err == EMLINK || err == ENXIO || err == EISDIR) {
            // ELOOP, or EMLINK on some systems, is how O_NOFOLLOW refuses a link; ENXIO is what
            // opening a socket gives.
            result.status = FileReadResult::Status::NotRegular;
            result.error = path + " is not a regular file (" + std::strerror(err) + ")";
        } else {
            result.status = FileReadResult::Status::Failed;
            result.error = failure("cannot open", path, err);
        }
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.status = FileReadResult::Status::Failed;
        // The message is built before the close, which may change errno.
        result.error = failure("cannot examine", path, errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = FileReadResult::Status::NotRegular;
        result.error = path + " is " + kindName(st.st_mode) + ", not a regular file";
        ::close(fd);
        return result;
    }
    auto tooLarge = [&] {
        result.status = FileReadResult::Status::TooLarge;
        result.error = "file " + path + " is larger than " + std::to_string(maxBytes) + " bytes";
        result.data.clear();
        ::close(fd);
        return result;
    };
    // Tested before the reserve, so an oversized file costs no memory.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    result.data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        long n = readSome(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = FileReadResult::Status::Failed;
            result.error = failure("cannot read", path, errno);
            result.data.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        // The file may grow after fstat, so the limit is tested again before each append. Exactly
        // maxBytes still passes.
        if (result.data.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        result.data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = FileReadResult::Status::Ok;
    return result;
}

// Leaves either a complete, flushed file or, after an error, tries to unlink what it made. A name
// already taken sets existed, and the file there is not touched.
std::string PosixFileSystem::createFileSynced(const std::string& path, const std::string& data, bool& existed) {
    existed = false;
    // O_EXCL: the file is this writer's alone; O_NOFOLLOW: a link planted at the
    // name is never written through.
    int fd = openFile(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        existed = errno == EEXIST;
        return failure("cannot create", path, errno);
    }
    // The error comes in by value, since the close and unlink here may overwrite errno before the
    // message is built.
    auto fail = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(path.c_str());  // ours alone, made just now
        return failure(what, path, err);
    };
    std::size_t done = 0;
    // A write may take fewer bytes than asked: of 10 bytes, 6 and then 4 may go out, moving done
    // from 0 to 6 to 10. Empty data skips the loop.
    while (done < data.size()) {
        long n = writeSome(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so EIO stands in for it; retrying could loop
        // without end.
        if (n <= 0) return fail("cannot write", n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    if (fsyncFile(fd) != 0) return fail("cannot flush", errno);
    // Closing can still report a write error. The descriptor must not be closed a second time, so
    // this path unlinks by itself instead of using fail.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(path.c_str());
        return failure("cannot close", path, err);
    }
    return {};
}

// Replaces an existing target in one step: whoever opens that name gets the old file or the new
// one, not a mixture.
std::string PosixFileSystem::rename(const std::string& from, const std::string& to) {
    if (renameFile(from.c_str(), to.c_str()) != 0) return failure("cannot rename to", to, errno);
    return {};
}

// Unlike a rename, this fails when the target exists, and on success both names lead to the same
// file.
std::string PosixFileSystem::link(const std::string& from, const std::string& to) {
    if (linkFile(from.c_str(), to.c_str()) != 0) return failure("cannot link", to, errno);
    return {};
}

FileKind PosixFileSystem::kind(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link is Other. A name that cannot be examined is Other
    // too, so it does not pass for a free one.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? FileKind::None : FileKind::Other;
    return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
}

std::string PosixFileSystem::syncDirectory(const std::string& path) {
    int fd = openFile(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return failure("cannot open directory", path, errno);
    int rc = fsyncDirectory(fd);
    // Saved at once, because the close may overwrite errno.
    int err = errno;
    ::close(fd);
    if (rc != 0) return failure("cannot flush directory", path, err);
    return {};
}

std::string PosixFileSystem::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return failure("cannot remove", path, errno);
    return {};
}

std::vector<std::string> PosixFileSystem::list(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    // A directory that cannot be opened gives the same empty list as one with no entries.
    if (dir == nullptr) return names;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
}

}  // namespace engine
