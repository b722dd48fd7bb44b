// A real file system that fails one chosen system call, once or every time.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>

#include "engine/store/PosixFileSystem.h"

namespace engine::testing {

// Stands between the file store and the real disk: each overridden call asks fault() whether its
// step is the chosen one, and if so returns -1 with errno set, otherwise it passes through to
// PosixFileSystem. The count of injected faults also serves as the switch, since a one-time fault
// is spent once the count leaves zero. Tests read that count afterwards to see that the step was
// reached.
enum class FaultStep {
    None,
    OpenForWrite,
    Write,
    WriteHalfway,
    Fsync,
    RenameOverRecord,  // the rename that puts the new record in place
    RenameOverSpare,   // the rename that keeps the old record as the spare
    Link,
    DirectoryFsync,
    OpenForRead,
    Read,
};

class FaultyFileSystem : public PosixFileSystem {
public:
    FaultyFileSystem(FaultStep step, bool everyTime, int err = EIO) : step_(step), everyTime_(everyTime), err_(err) {}

    int faultsInjected() const { return injected_; }

protected:
    int openFile(const char* path, int flags, unsigned mode) override {
        bool forWrite = (flags & O_WRONLY) != 0;
        bool isDirectory = (flags & O_DIRECTORY) != 0;
        if (forWrite && fault(FaultStep::OpenForWrite)) return -1;
        // Directory opens are let through so that OpenForRead hits record files alone.
        if (!forWrite && !isDirectory && fault(FaultStep::OpenForRead)) return -1;
        return PosixFileSystem::openFile(path, flags, mode);
    }
    long readSome(int fd, char* buffer, std::size_t size) override {
        return fault(FaultStep::Read) ? -1 : PosixFileSystem::readSome(fd, buffer, size);
    }
    long writeSome(int fd, const char* data, std::size_t size) override {
        if (step_ == FaultStep::WriteHalfway && armed()) {
            // The first half lands, then the disk is full.
            if (!halfWritten_) {
                halfWritten_ = true;
                // Reports a short write, at least one byte, so the caller has to come back for the
                // rest: of 101 bytes 50 land, and the next call fails.
                return PosixFileSystem::writeSome(fd, data, size / 2 > 0 ? size / 2 : 1);
            }
            // Cleared so that with everyTime the next attempt again writes half before failing.
            halfWritten_ = false;
            fault(FaultStep::WriteHalfway);
            return -1;
        }
        if (fault(FaultStep::Write)) return -1;
        return PosixFileSystem::writeSome(fd, data, size);
    }
    int fsyncFile(int fd) override { return fault(FaultStep::Fsync) ? -1 : PosixFileSystem::fsyncFile(fd); }
    int renameFile(const char* from, const char* to) override {
        std::string target = to;
        // A spare is named like "td_quiblo.json.spare", so the two suffixes cannot both match;
        // renames to other names never count as faults.
        bool overSpare = target.size() > 6 && target.compare(target.size() - 6, 6, ".spare") == 0;
        bool overRecord = target.size() > 5 && target.compare(target.size() - 5, 5, ".json") == 0;
        if ((overSpare && fault(FaultStep::RenameOverSpare)) || (overRecord && fault(FaultStep::RenameOverRecord))) {
            return -1;
        }
        return PosixFileSystem::renameFile(from, to);
    }
    int linkFile(const char* from, const char* to) override {
        return fault(FaultStep::Link) ? -1 : PosixFileSystem::linkFile(from, to);
    }
    int fsyncDirectory(int fd) override {
        return fault(FaultStep::DirectoryFsync) ? -1 : PosixFileSystem::fsyncDirectory(fd);
    }

private:
    bool armed() const { return everyTime_ || injected_ == 0; }
    bool fault(FaultStep step) {
        if (step != step_ || !armed()) return false;
        ++injected_;
        errno = err_;
        return true;
    }

    FaultStep step_;
    bool everyTime_;
    int err_;
    int injected_ = 0;
    bool halfWritten_ = false;
};

}  // namespace engine::testing
