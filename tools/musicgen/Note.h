// One event of a score: which instrument plays what, when and how loud.
#pragma once

namespace musicgen {

enum class Instrument { Lead, SoftLead, Bell, Pluck, Pad, Bass, Kick, Snare, Hat, Sleigh };

struct Note {
    double start = 0;     // seconds from the loop start
    double length = 0;    // seconds the key is held
    int midi = 60;        // pitch (ignored by drums)
    double velocity = 1;  // 0..1
    Instrument instrument = Instrument::Lead;
    double pan = 0;       // -1 left .. 1 right
};

}  // namespace musicgen
