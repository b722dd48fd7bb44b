// An in-memory disk for the store that records what is durable, and loses the rest at a power cut.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/random/SeededRandom.h"
#include "engine/store/FileSystem.h"

namespace engine::testing {

// One directory of files. A file's data becomes durable at its fsync; a name
// (created, renamed, linked or removed) becomes durable when its directory is
// synced. cutAfter(n) lets n more steps happen, then the power fails: that step
// and every later one fail without effect. reboot() then brings back what a
// real disk might: the durable names plus some prefix, in order, of the name
// changes made since (journals keep their order), and for every file with
// unsynced data either its durable data, the newer data, or a mix of the two
// (the newer bytes up to some point, the durable ones after it).
class RecordingFileSystem {
public:
    explicit RecordingFileSystem(std::string directory) : directory_(std::move(directory)) {}

    // A view for one boot's store; the disk outlives every view.
    std::unique_ptr<FileSystem> mount();

    void cutAfter(int steps) { stepsLeft_ = steps; }
    bool powerLost() const { return lost_; }
    void reboot(SeededRandom& random);

    // Straight to the current state, for checks: the names and a file's data.
    std::vector<std::string> names() const;
    int steps() const { return steps_; }

private:
    friend class RecordingView;
    struct Inode {
        std::string data;
        std::string durable;
    };
    struct NameChange {
        enum Kind { Set, Remove } kind;
        std::string name;
        int inode = 0;
    };

    // Counts one step; false once the power is gone.
    bool step();
    std::string nameOf(const std::string& path, std::string& error) const;
    void setName(const std::string& name, int inode);
    void removeName(const std::string& name);

    std::string directory_;
    std::map<int, Inode> inodes_;
    std::map<std::string, int> names_;
    std::map<std::string, int> durableNames_;
    std::vector<NameChange> unsynced_;
    int nextInode_ = 1;
    int stepsLeft_ = -1;  // -1: no cut planned
    int steps_ = 0;
    bool lost_ = false;
};

}  // namespace engine::testing
