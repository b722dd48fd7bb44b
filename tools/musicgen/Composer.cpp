// Track styles and the rules that turn them into a looping score.
#include "tools/musicgen/Composer.h"

#include <algorithm>
#include <cmath>

namespace musicgen {

namespace {

const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> kLydian = {0, 2, 4, 6, 7, 9, 11};

std::vector<TrackStyle> styles() {
    // Tempo and drive rise world by world; the two christmas tracks ring with bells.
    return {
        {"Menu", 92, 60, kMajor, {0, 5, 3, 4, 0, 5, 1, 4}, Instrument::SoftLead, 1, true, false, 0.45, 11},
        {"quiblo-christmas", 100, 65, kMajor, {0, 3, 4, 0, 5, 1, 4, 0}, Instrument::Bell, 1, true, true, 0.5, 12},
        {"0-Tutorial", 84, 67, kMajor, {0, 3, 0, 4, 0, 3, 1, 4}, Instrument::SoftLead, 0, true, false, 0.35, 13},
        {"1C-gray-full_01", 96, 57, kDorian, {0, 3, 0, 6, 0, 3, 4, 6}, Instrument::Pluck, 1, true, false, 0.5, 14},
        {"2B-blue-full_01", 102, 63, kLydian, {0, 1, 0, 4, 5, 1, 3, 4}, Instrument::SoftLead, 2, true, false, 0.5, 15},
        {"3-orange-full_01", 108, 65, kMajor, {0, 4, 5, 3, 0, 4, 3, 4}, Instrument::Lead, 2, true, false, 0.55, 16},
        {"4-aqua-full_01", 114, 62, kDorian, {0, 3, 6, 0, 0, 3, 4, 6}, Instrument::Pluck, 2, true, false, 0.6, 17},
        {"5-pink-full_01", 120, 69, kMajor, {0, 5, 1, 4, 0, 5, 3, 4}, Instrument::Lead, 2, true, false, 0.6, 18},
        {"6-purple-full_01", 126, 64, kMinor, {0, 5, 2, 6, 0, 5, 3, 4}, Instrument::Lead, 3, true, false, 0.6, 19},
        {"7B-green-full_01", 132, 67, kMixolydian, {0, 6, 3, 0, 0, 6, 3, 4}, Instrument::Lead, 3, true, false, 0.65, 20},
        {"8B-red-full_01", 140, 60, kMinor, {0, 5, 6, 4, 0, 5, 3, 4}, Instrument::Lead, 3, true, false, 0.7, 21},
        {"quiblo-puzzle-xmas", 112, 60, kMajor, {0, 0, 3, 0, 4, 4, 0, 4}, Instrument::Bell, 2, true, true, 0.6, 22},
    };
}

struct Rng {
    uint32_t s;
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double unit() { return (next() >> 8) / 16777216.0; }
    int below(int n) { return static_cast<int>(unit() * n); }
};

// Pitch of a scale degree (any integer, octaves wrap) in the style's key.
int degreePitch(const TrackStyle& st, int degree, int octaveBase) {
    const int n = static_cast<int>(st.scale.size());
    const int oct = static_cast<int>(std::floor(static_cast<double>(degree) / n));
    const int idx = degree - oct * n;
    return st.root + octaveBase + 12 * oct + st.scale[static_cast<size_t>(idx)];
}

// A phrase of two bars on an eighth-note grid: start slot, length in slots and the
// degree above the bar's chord root.
struct MotifNote {
    int slot, length, degree;
};

std::vector<MotifNote> makePhrase(Rng& rng, double density, bool cadence) {
    std::vector<int> starts;
    for (int slot = 0; slot < 16; ++slot) {
        const bool strong = slot % 4 == 0, beat = slot % 2 == 0;
        double p = strong ? 0.85 : (beat ? density : density * 0.45);
        if (slot == 0 || slot == 8) p = 1.0;
        if (cadence && slot > 8) p = 0;  // the last bar of a section holds its note
        if (rng.unit() < p) starts.push_back(slot);
    }
    std::vector<MotifNote> out;
    int degree = rng.below(3) * 2;  // start on a chord tone
    for (size_t i = 0; i < starts.size(); ++i) {
        const int next = i + 1 < starts.size() ? starts[i + 1] : 16;
        const int slot = starts[i];
        if (slot % 8 == 0) {
            // Chord tones on the downbeats: root, third or fifth nearest the last note.
            const int choices[] = {0, 2, 4, 7};
            int best = choices[0];
            for (int c : choices) {
                if (std::abs(c - degree) < std::abs(best - degree)) best = c;
            }
            degree = best;
        } else {
            const int steps[] = {-2, -1, -1, 1, 1, 2, 0};
            degree += steps[rng.below(7)];
        }
        degree = std::clamp(degree, -2, 9);
        const int len = std::max(1, next - slot - (rng.unit() < 0.25 ? 1 : 0));
        out.push_back({slot, len, degree});
    }
    if (cadence && !out.empty()) {
        out.back().degree = out.back().degree > 3 ? 7 : 0;
        out.back().length = 16 - out.back().slot;
    }
    return out;
}

// Moves a pitch by octaves into [low, high] so every key sits in the same register.
int fold(int pitch, int low, int high) {
    while (pitch > high) pitch -= 12;
    while (pitch < low) pitch += 12;
    return pitch;
}

}  // namespace

const std::vector<std::string>& Composer::trackNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& s : styles()) n.push_back(s.name);
        return n;
    }();
    return names;
}

std::optional<TrackStyle> Composer::style(const std::string& trackName) {
    for (const auto& s : styles()) {
        if (s.name == trackName) return s;
    }
    return std::nullopt;
}

Score Composer::compose(const TrackStyle& st) {
    Score score;
    const double beat = 60.0 / st.bpm, bar = 4 * beat, eighth = beat / 2;
    int bars = 8;
    while (bars * bar < 31.0) bars += 8;
    score.seconds = bars * bar;
    Rng rng{st.seed * 2654435761u + 12345u};

    // Four phrases: A, its answer B, a contrasting C, and a closing D ending on the tonic.
    const std::vector<MotifNote> phrases[4] = {makePhrase(rng, st.density, false), makePhrase(rng, st.density, false),
                                               makePhrase(rng, st.density * 1.15, false),
                                               makePhrase(rng, st.density, true)};
    const int form[8] = {0, 1, 0, 3, 2, 1, 0, 3};  // one entry per two bars, over sixteen bars

    auto chordDegree = [&](int b) { return st.progression[static_cast<size_t>(b) % st.progression.size()]; };
    auto& notes = score.notes;

    for (int b = 0; b < bars; ++b) {
        const double t0 = b * bar;
        const int chord = chordDegree(b);
        // A lighter passage in the middle of every sixteen bars gives the loop some shape.
        const int drums = (b % 16 >= 8 && b % 16 < 12) ? std::max(0, st.drums - 1) : st.drums;
        // Pad: the triad held across the bar.
        for (int k = 0; k < 3; ++k) {
            notes.push_back({t0, bar * 0.96, fold(degreePitch(st, chord + 2 * k, -12), 50, 70), 0.55, Instrument::Pad,
                             k == 0 ? -0.3 : (k == 1 ? 0.3 : 0.0)});
        }
        // Bass.
        const int bassRoot = fold(degreePitch(st, chord, -24), 33, 47);
        if (drums <= 1) {
            notes.push_back({t0, beat * 1.8, bassRoot, 0.8, Instrument::Bass, 0});
            notes.push_back({t0 + 2 * beat, beat * 1.8, bassRoot + (drums ? 7 : 0), 0.7, Instrument::Bass, 0});
        } else if (drums == 2) {
            const double at[] = {0, 1.5, 2, 3};
            const int add[] = {0, 7, 0, 12};
            for (int i = 0; i < 4; ++i) {
                notes.push_back({t0 + at[i] * beat, beat * (i == 1 ? 0.45 : 0.9), bassRoot + add[i], i == 0 ? 0.9 : 0.7,
                                 Instrument::Bass, 0});
            }
        } else {
            for (int i = 0; i < 8; ++i) {
                notes.push_back({t0 + i * eighth, eighth * 0.8, bassRoot + (i % 2 ? 12 : 0), i % 2 ? 0.6 : 0.85,
                                 Instrument::Bass, 0});
            }
        }
        // Arpeggio of the chord in eighths.
        if (st.arpeggio) {
            const int pattern[] = {0, 2, 4, 7, 4, 2, 0, 2};
            for (int i = 0; i < 8; ++i) {
                notes.push_back({t0 + i * eighth, eighth * 0.9, fold(degreePitch(st, chord + pattern[i], 0), 55, 81),
                                 i % 2 ? 0.32 : 0.42, st.festive ? Instrument::Bell : Instrument::Pluck,
                                 -0.4});
            }
        }
        // Drums.
        for (int i = 0; i < 8; ++i) {
            const double t = t0 + i * eighth;
            const bool onBeat = i % 2 == 0;
            if (drums >= 1 && (i == 0 || (drums >= 2 && i == 4) || (drums >= 3 && i == 3))) {
                notes.push_back({t, 0.1, 36, drums == 1 ? 0.6 : 0.9, Instrument::Kick, 0});
            }
            if (drums >= 2 && (i == 2 || i == 6)) notes.push_back({t, 0.1, 38, 0.7, Instrument::Snare, 0.05});
            if (drums >= 1 || st.festive) {
                if (st.festive) {
                    if (onBeat || drums >= 2) notes.push_back({t, 0.05, 0, onBeat ? 0.8 : 0.5, Instrument::Sleigh, 0.4});
                } else if (drums >= 2 || onBeat) {
                    notes.push_back({t, 0.03, 0, onBeat ? 0.55 : 0.38, Instrument::Hat, 0.3});
                }
            }
            if (drums >= 3) notes.push_back({t + eighth / 2, 0.02, 0, 0.25, Instrument::Hat, 0.3});
        }
    }
    // The tune, phrase by phrase; degrees are relative to each bar's chord, so it follows the harmony.
    for (int b = 0; b < bars; b += 2) {
        const auto& phrase = phrases[form[(b / 2) % 8]];
        for (const MotifNote& m : phrase) {
            const int barOf = b + m.slot / 8;
            const int chord = chordDegree(barOf);
            const double t = b * bar + m.slot * eighth;
            const int pitch = fold(degreePitch(st, chord + m.degree, 12), 64, 88);
            notes.push_back({t, m.length * eighth * 0.92, pitch, m.slot % 4 == 0 ? 0.85 : 0.7, st.lead, 0.1});
            if (st.festive && st.lead != Instrument::Bell) {
                notes.push_back({t, m.length * eighth * 0.9, pitch + 12, 0.35, Instrument::Bell, -0.1});
            }
        }
    }
    return score;
}

}  // namespace musicgen
