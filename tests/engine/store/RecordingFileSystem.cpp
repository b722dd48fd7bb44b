// The power-cut disk and its per-boot view.
#include "tests/engine/store/RecordingFileSystem.h"

#include <algorithm>

namespace engine::testing {

// What the store sees: every call is one or more steps on the disk.
class RecordingView : public FileSystem {
public:
    explicit RecordingView(RecordingFileSystem& disk) : disk_(disk) {}

    std::string makeDirectories(const std::string& path, bool& created) override {
        created = false;
        return path == disk_.directory_ ? std::string() : "only " + disk_.directory_ + " exists";
    }

    FileReadResult readFile(const std::string& path, std::size_t maxBytes) override {
        FileReadResult r;
        std::string error;
        std::string name = disk_.nameOf(path, error);
        // The step comes before the name is judged, so a read of an outside or missing path still
        // uses one up. Both of those return the untouched default result, without the text in
        // `error`.
        if (!disk_.step()) return {FileReadResult::Status::Failed, {}, "power lost"};
        auto it = disk_.names_.find(name);
        if (!error.empty() || it == disk_.names_.end()) return r;
        const std::string& data = disk_.inodes_[it->second].data;
        if (data.size() > maxBytes) return {FileReadResult::Status::TooLarge, {}, "too large"};
        return {FileReadResult::Status::Ok, data, {}};
    }

    // Takes three steps, for the name, the data and the flush. After cutAfter(1) the file exists
    // but is empty; after cutAfter(2) `data` is filled but `durable` is still empty. The name
    // itself stays in unsynced_ until syncDirectory().
    std::string createFileSynced(const std::string& path, const std::string& data, bool& existed) override {
        std::string error;
        std::string name = disk_.nameOf(path, error);
        existed = false;
        if (!error.empty()) return error;
        if (!disk_.step()) return "power lost";
        if (disk_.names_.count(name)) {
            existed = true;
            return "exists: " + path;
        }
        int inode = disk_.nextInode_++;
        disk_.inodes_[inode] = {};
        disk_.setName(name, inode);
        // The write and the flush are steps of their own: the power may go between them.
        if (!disk_.step()) return "power lost";
        disk_.inodes_[inode].data = data;
        if (!disk_.step()) return "power lost";
        disk_.inodes_[inode].durable = data;
        return {};
    }

    std::string rename(const std::string& from, const std::string& to) override {
        return withTwoNames(from, to, [&](int inode, const std::string& a, const std::string& b) -> std::string {
            // As rename(2): two names of one file stay as they are.
            if (auto target = disk_.names_.find(b); target != disk_.names_.end() && target->second == inode) return {};
            // Set is logged before Remove, so whichever part of the two reboot() keeps, the file
            // has a name: none kept leaves a, one leaves a and b, both leave b. The other order
            // could leave it with no name.
            disk_.setName(b, inode);
            disk_.removeName(a);
            return {};
        });
    }

    std::string link(const std::string& from, const std::string& to) override {
        return withTwoNames(from, to, [&](int inode, const std::string&, const std::string& b) -> std::string {
            if (disk_.names_.count(b)) return "exists: " + to;
            disk_.setName(b, inode);
            return {};
        });
    }

    FileKind kind(const std::string& path) override {
        std::string error;
        std::string name = disk_.nameOf(path, error);
        return error.empty() && disk_.names_.count(name) ? FileKind::Regular : FileKind::None;
    }

    std::string syncDirectory(const std::string& path) override {
        if (path != disk_.directory_) return "only " + disk_.directory_ + " exists";
        if (!disk_.step()) return "power lost";
        // Only names become durable here; file data does so in createFileSynced(). The log must be
        // emptied with the copy, or reboot() would replay changes that durableNames_ already
        // holds.
        disk_.durableNames_ = disk_.names_;
        disk_.unsynced_.clear();
        return {};
    }

    std::string removeFile(const std::string& path) override {
        std::string error;
        std::string name = disk_.nameOf(path, error);
        if (!error.empty()) return error;
        if (!disk_.step()) return "power lost";
        if (disk_.names_.count(name)) disk_.removeName(name);
        return {};
    }

    std::vector<std::string> list(const std::string& directory) override {
        if (directory != disk_.directory_ || disk_.lost_) return {};
        return disk_.names();
    }

private:
    // One step over an existing file `from` and a second name `to`.
    template <class Change>
    std::string withTwoNames(const std::string& from, const std::string& to, Change change) {
        std::string error;
        // nameOf() writes `error` only on failure, so a good `to` does not hide a bad `from`; if
        // both are bad, the message is about `to`.
        std::string a = disk_.nameOf(from, error);
        std::string b = disk_.nameOf(to, error);
        if (!error.empty()) return error;
        if (!disk_.step()) return "power lost";
        auto it = disk_.names_.find(a);
        if (it == disk_.names_.end()) return "no such file: " + from;
        // The inode number is passed by value, so `change` may erase the entry that `it` points
        // to, as rename() does.
        return change(it->second, a, b);
    }

    RecordingFileSystem& disk_;
};

std::unique_ptr<FileSystem> RecordingFileSystem::mount() { return std::make_unique<RecordingView>(*this); }

// A negative stepsLeft_ is left as it is, so no cut comes. With cutAfter(2) two steps succeed and
// the third sets lost_; that failing step is still counted in steps_, later ones are not.
bool RecordingFileSystem::step() {
    if (lost_) return false;
    ++steps_;
    if (stepsLeft_ == 0) {
        lost_ = true;
        return false;
    }
    if (stepsLeft_ > 0) --stepsLeft_;
    return true;
}

// With directory_ "/d", "/d/a" gives "a", while "/d/" and "/d/x/y" are errors: the rest must be a
// single, non-empty name.
std::string RecordingFileSystem::nameOf(const std::string& path, std::string& error) const {
    if (path.size() <= directory_.size() + 1 || path.compare(0, directory_.size() + 1, directory_ + "/") != 0 ||
        path.find('/', directory_.size() + 1) != std::string::npos) {
        error = "outside " + directory_ + ": " + path;
        return {};
    }
    return path.substr(directory_.size() + 1);
}

// setName() and removeName() change names_ and log the change together, so durableNames_ plus all
// of unsynced_, in order, gives names_.
void RecordingFileSystem::setName(const std::string& name, int inode) {
    names_[name] = inode;
    unsynced_.push_back({NameChange::Set, name, inode});
}

void RecordingFileSystem::removeName(const std::string& name) {
    names_.erase(name);
    unsynced_.push_back({NameChange::Remove, name, 0});
}

void RecordingFileSystem::reboot(SeededRandom& random) {
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random.next() * static_cast<double>(n)); };
    std::map<std::string, int> names = durableNames_;
    // One more than the number of changes, so that keeping all of them is possible: 3 changes give
    // 0 to 3 kept.
    const std::size_t kept = below(unsynced_.size() + 1);
    for (std::size_t i = 0; i < kept; ++i) {
        const NameChange& c = unsynced_[i];
        if (c.kind == NameChange::Set) {
            names[c.name] = c.inode;
        } else {
            names.erase(c.name);
        }
    }
    for (auto& [id, inode] : inodes_) {
        if (inode.data == inode.durable) continue;
        switch (below(3)) {
            case 0: inode.data = inode.durable; break;
            case 1: break;  // written back before the power went
            default: {
                // With data "abcdef" and durable "xyz", cut 2 gives "abz" and cut 4 gives "abcd".
                // An empty durable leaves just the first `cut` bytes.
                std::size_t cut = below(inode.data.size() + 1);
                std::string mixed = inode.data.substr(0, cut);
                if (cut < inode.durable.size()) mixed += inode.durable.substr(cut);
                inode.data = std::move(mixed);
                break;
            }
        }
        inode.durable = inode.data;
    }
    names_ = names;
    durableNames_ = names;
    unsynced_.clear();
    // Files no name reaches are gone.
    for (auto it = inodes_.begin(); it != inodes_.end();) {
        // Inodes stay in the map when their last name is removed, since reboot() may bring back an
        // older name; only now is it settled which are reachable.
        bool named = std::any_of(names_.begin(), names_.end(), [&](const auto& n) { return n.second == it->first; });
        it = named ? std::next(it) : inodes_.erase(it);
    }
    lost_ = false;
    stepsLeft_ = -1;
}

std::vector<std::string> RecordingFileSystem::names() const {
    std::vector<std::string> out;
    for (const auto& [name, inode] : names_) out.push_back(name);
    return out;
}

}  // namespace engine::testing
