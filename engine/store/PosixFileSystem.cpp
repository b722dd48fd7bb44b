// POSIX file calls for the store, each failure turned into a message.
#include "engine/store/PosixFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string failure(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

}  // namespace

int PosixFileSystem::openFile(const char* path, int flags, unsigned mode) {
    return ::open(path, flags, static_cast<mode_t>(mode));
}
long PosixFileSystem::writeSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
int PosixFileSystem::fsyncFile(int fd) {
#if defined(__linux__)
    // The data and the size are what a reader needs; skipping the time stamps spares
    // a journal commit when the file is overwritten in place.
    return ::fdatasync(fd);
#else
    return ::fsync(fd);
#endif
}
int PosixFileSystem::renameFile(const char* from, const char* to) { return ::rename(from, to); }
int PosixFileSystem::linkFile(const char* from, const char* to) { return ::link(from, to); }
int PosixFileSystem::fsyncDirectory(int fd) { return ::fsync(fd); }

std::string PosixFileSystem::makeDirectories(const std::string& path, bool& created) {
    created = false;
    if (path.empty()) return "no directory given";
    std::string partial;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        partial = path.substr(0, slash);
        pos = slash + 1;
        if (partial.empty() || partial == ".") continue;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            created = true;
            continue;
        }
        int err = errno;
        struct stat st {};
        if (err == EEXIST && ::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        return failure("cannot create directory", partial, err);
    }
    return {};
}

std::optional<std::string> PosixFileSystem::readFile(const std::string& path, std::size_t maxBytes, std::string& error) {
    error.clear();
    int fd = openFile(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        int err = errno;
        if (err != ENOENT) error = failure("cannot open", path, err);
        return std::nullopt;
    }
    std::string data;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = failure("cannot read", path, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = "file " + path + " is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

std::string PosixFileSystem::writeFileSynced(const std::string& path, const std::string& data) {
    // No O_TRUNC: freeing and reallocating the blocks costs more than the write.
    // No following a link planted in the data directory: the write stays in it.
    int fd = openFile(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return failure("cannot create", path, errno);
    std::size_t done = 0;
    while (done < data.size()) {
        long n = writeSome(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            return failure("cannot write", path, err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::ftruncate(fd, static_cast<off_t>(data.size())) != 0) {
        int err = errno;
        ::close(fd);
        return failure("cannot set the size of", path, err);
    }
    if (fsyncFile(fd) != 0) {
        int err = errno;
        ::close(fd);
        return failure("cannot flush", path, err);
    }
    if (::close(fd) != 0) return failure("cannot close", path, errno);
    return {};
}

std::string PosixFileSystem::rename(const std::string& from, const std::string& to) {
    if (renameFile(from.c_str(), to.c_str()) != 0) return failure("cannot rename to", to, errno);
    return {};
}

std::string PosixFileSystem::link(const std::string& from, const std::string& to) {
    if (linkFile(from.c_str(), to.c_str()) != 0) return failure("cannot link", to, errno);
    return {};
}

bool PosixFileSystem::exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

int PosixFileSystem::linkCount(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return static_cast<int>(st.st_nlink);
}

std::string PosixFileSystem::syncDirectory(const std::string& path) {
    int fd = openFile(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return failure("cannot open directory", path, errno);
    int rc = fsyncDirectory(fd);
    int err = errno;
    ::close(fd);
    if (rc != 0) return failure("cannot flush directory", path, err);
    return {};
}

std::string PosixFileSystem::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return failure("cannot remove", path, errno);
    return {};
}

}  // namespace engine
