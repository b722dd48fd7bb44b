// The real file system through POSIX calls (open, write, fsync, rename).
#pragma once

#include "engine/store/FileSystem.h"

namespace engine {

// Each virtual step below is one system call, so a test subclass can fail
// any of them on its own.
class PosixFileSystem : public FileSystem {
public:
    std::string makeDirectories(const std::string& path, bool& created) override;
    FileReadResult readFile(const std::string& path, std::size_t maxBytes) override;
    std::string createFileSynced(const std::string& path, const std::string& data, bool& existed) override;
    std::string rename(const std::string& from, const std::string& to) override;
    std::string link(const std::string& from, const std::string& to) override;
    FileKind kind(const std::string& path) override;
    std::string syncDirectory(const std::string& path) override;
    std::string removeFile(const std::string& path) override;
    std::vector<std::string> list(const std::string& directory) override;

protected:
    // open(2); answers the descriptor or -1 with errno set.
    virtual int openFile(const char* path, int flags, unsigned mode);
    // One read(2) call's worth; answers bytes read or -1 with errno set.
    virtual long readSome(int fd, char* buffer, std::size_t size);
    // One write(2) call's worth; answers bytes written or -1 with errno set.
    virtual long writeSome(int fd, const char* data, std::size_t size);
    virtual int fsyncFile(int fd);
    virtual int renameFile(const char* from, const char* to);
    virtual int linkFile(const char* from, const char* to);
    virtual int fsyncDirectory(int fd);
};

}  // namespace engine
