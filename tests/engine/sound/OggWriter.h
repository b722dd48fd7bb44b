// Writes small Ogg Vorbis files of a sine tone for the sound tests.
#pragma once

#include <string>

namespace soundtest {

struct Tone {
    double seconds = 1.0;
    double frequency = 440.0;
    double amplitude = 0.5;
    int channels = 1;
    int sampleRate = 44100;
};

// The encoded bytes of the tone; empty if the encoder refused the settings.
std::string encodeTone(const Tone& tone);
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace soundtest
