// Encodes a stereo buffer as an OGG Vorbis file.
#pragma once

#include "tools/musicgen/Synth.h"

#include <string>

namespace musicgen {

class OggWriter {
public:
    // Variable bit rate at the given quality (-0.1 .. 1); false (logged) on failure.
    static bool write(const StereoBuffer& audio, int sampleRate, double quality, const std::string& title,
                      const std::string& path);
};

}  // namespace musicgen
