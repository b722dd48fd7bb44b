// The real file system through POSIX calls (open, write, fsync, rename).
#pragma once

#include "engine/store/FileSystem.h"

namespace engine {

// Writes are split into the steps a test can fault individually: each
// virtual step is one system call, so a subclass can fail any of them.
class PosixFileSystem : public FileSystem {
public:
    std::string makeDirectories(const std::string& path, bool& created) override;
    std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes, std::string& error) override;
    std::string writeFileSynced(const std::string& path, const std::string& data) override;
    std::string rename(const std::string& from, const std::string& to) override;
    std::string link(const std::string& from, const std::string& to) override;
    bool exists(const std::string& path) override;
    int linkCount(const std::string& path) override;
    std::string syncDirectory(const std::string& path) override;
    std::string removeFile(const std::string& path) override;

protected:
    // open(2); answers the descriptor or -1 with errno set.
    virtual int openFile(const char* path, int flags, unsigned mode);
    // One write(2) call's worth; answers bytes written or -1 with errno set.
    virtual long writeSome(int fd, const char* data, std::size_t size);
    virtual int fsyncFile(int fd);
    virtual int renameFile(const char* from, const char* to);
    virtual int linkFile(const char* from, const char* to);
    virtual int fsyncDirectory(int fd);
};

}  // namespace engine
