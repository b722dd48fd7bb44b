// Opening the desktop store, and refusing to start a second copy against one data directory.
#include "engine/store/DesktopStore.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/store/FileStore.h"

namespace engine {

DesktopStore::DesktopStore(const std::string& directory, std::shared_ptr<DataDirectoryLock> lock)
    : WriteBehindStore(std::make_unique<FileStore>(directory)), lock_(std::move(lock)) {}

DesktopStore::~DesktopStore() {
    // The lock goes with this object's members, before the base class would
    // drain the worker: everything must be on the disk first.
    if (StoreResult r = flush(); !r.ok) log("store: " + r.error);
}

DesktopStore::Opened DesktopStore::open(const std::string& directory) {
    Opened opened;
    std::shared_ptr<DataDirectoryLock> lock;
    if (!directory.empty()) {
        DataDirectoryLock::Claim claim = DataDirectoryLock::claim(directory);
        if (claim.outcome == DataDirectoryLock::Outcome::Busy) {
            opened.busy = true;
            opened.message = claim.message;
            return opened;
        }
        if (claim.outcome == DataDirectoryLock::Outcome::Unavailable) {
            log("store: the data directory is not locked against a second copy: " + claim.message);
        }
        lock = std::move(claim.lock);
    }
    opened.store.reset(new DesktopStore(directory, std::move(lock)));
    return opened;
}

std::unique_ptr<DesktopStore> DesktopStore::openOrExit(const std::string& directory) {
    Opened opened = open(directory);
    if (!opened.busy) return std::move(opened.store);
    log(opened.message);
    // Shown without a window: the game has none yet. Where no display exists the
    // box cannot appear, and the line on stderr stands alone.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quiblo is already running", opened.message.c_str(), nullptr);
    std::exit(kExitBusy);
}

}  // namespace engine
