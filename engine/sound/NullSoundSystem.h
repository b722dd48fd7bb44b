// A silent sound system: keeps the bookkeeping (names, groups, volumes, fades), plays nothing.
#pragma once

#include "engine/sound/SoundSystemBase.h"

namespace engine {

// Every load succeeds (nothing is read); sounds not loaded play as nothing (handle 0).
class NullSoundSystem : public SoundSystemBase {
public:
    bool load(const std::string& name, const std::string& path) override;
};

}  // namespace engine
