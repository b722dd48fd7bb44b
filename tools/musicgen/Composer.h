// Writes the score of each of the game's tracks from a short style description.
#pragma once

#include "tools/musicgen/Note.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace musicgen {

struct TrackStyle {
    std::string name;
    double bpm = 100;
    int root = 60;                   // MIDI note of the key's tonic
    std::vector<int> scale;          // semitone steps of the mode from the tonic
    std::vector<int> progression;    // scale degree (0-based) of each bar's chord
    Instrument lead = Instrument::Lead;
    int drums = 1;                   // 0 none, 1 light, 2 full, 3 driving
    bool arpeggio = true;
    bool festive = false;            // bells doubling the tune, sleigh bells for hats
    double density = 0.5;            // how busy the tune is
    uint32_t seed = 1;
};

struct Score {
    std::vector<Note> notes;
    double seconds = 0;  // loop length, a whole number of bars
};

class Composer {
public:
    // The style of a track by its name, or nullopt for a name the game does not use.
    static std::optional<TrackStyle> style(const std::string& trackName);
    static const std::vector<std::string>& trackNames();
    static Score compose(const TrackStyle& style);
};

}  // namespace musicgen
