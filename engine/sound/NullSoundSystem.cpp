// The silent sound system.
#include "engine/sound/NullSoundSystem.h"

namespace engine {

bool NullSoundSystem::load(const std::string& name, const std::string& path) {
    addSound(name, {path, -1});
    return true;
}

}  // namespace engine
