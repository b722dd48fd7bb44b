// Oscillators, envelopes, drums and the loop folding of the synthesizer.
#include "tools/musicgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace musicgen {

namespace {

// Turns notes into samples and mixes them into a circular stereo buffer. For each note, renderNote
// picks an envelope, runs the instrument's oscillator or noise source sample by sample, and adds
// the panned result at a position taken modulo the loop length. The render method does this for
// the whole score and then applies the echo, while normalise is a separate step for the finished
// mix. Oscillator phases count cycles from 0 to 1, and dt is the share of a cycle covered by one
// sample. MIDI note 69 maps to 440 Hz and 81, twelve semitones up, to 880 Hz.
double midiToHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Deterministic noise: a small LCG, seeded per note.
struct Noise {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the state are scaled to the range from -1 up to just under 1.
        return (state >> 8) / 8388608.0 - 1.0;
    }
};

// Band-limited-enough saw and pulse via polyBLEP.
double polyBlep(double t, double dt) {
    // Only the samples within one step of the phase wrap are corrected. Just after it the result
    // rises from -1 to 0, and just before it from 0 to 1, which rounds off a jump of height 2. The
    // phase must already be wrapped into 0..1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// At phase 0 the raw ramp is -1 and the correction adds 1, so the wave passes through 0 instead of
// jumping.
double saw(double phase, double dt) { return 2.0 * phase - 1.0 - polyBlep(phase, dt); }

double pulse(double phase, double dt, double duty) {
    double v = phase < duty ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    // The falling edge sits at duty, so the phase is shifted to put that edge at 0 and the
    // correction is subtracted. With duty 0.3, phase 0.1 becomes -0.2 and wraps to 0.8.
    double p2 = phase - duty;
    if (p2 < 0) p2 += 1.0;
    v -= polyBlep(p2, dt);
    return v;
}

// Linear attack, decay and release times in seconds, with sustain as a level. With {0.01, 0.12,
// 0.6, 0.12}, a held key at 0.07 s is halfway through its decay: 1 - 0.4 * 0.5 = 0.8.
struct Envelope {
    double attack, decay, sustain, release;
    // Level at time t for a key held `held` seconds.
    double at(double t, double held) const {
        auto beforeRelease = [&](double x) {
            if (x < attack) return x / attack;
            if (x < attack + decay) return 1.0 - (1.0 - sustain) * (x - attack) / decay;
            return sustain;
        };
        if (t < held) return beforeRelease(t);
        const double r = t - held;
        if (r >= release) return 0.0;
        // The release starts from the level reached when the key went up, so a short note does not
        // jump. An attack of 0.01 s let go after 0.005 s fades from 0.5.
        return beforeRelease(held) * (1.0 - r / release);
    }
};

}  // namespace

void Synth::renderNote(const Note& n, std::vector<float>& l, std::vector<float>& r, int64_t loop) const {
    const double sr = rate_;
    const double hz = midiToHz(n.midi);
    double tail = 0.3;
    Envelope env{0.005, 0.1, 0.8, 0.15};
    switch (n.instrument) {
        case Instrument::Lead: env = {0.01, 0.12, 0.6, 0.12}; break;
        case Instrument::SoftLead: env = {0.03, 0.2, 0.7, 0.25}; break;
        case Instrument::Bell: env = {0.002, 0.9, 0.0, 0.4}; tail = 1.2; break;
        case Instrument::Pluck: env = {0.003, 0.25, 0.0, 0.1}; break;
        case Instrument::Pad: env = {0.35, 0.5, 0.8, 0.6}; tail = 0.7; break;
        case Instrument::Bass: env = {0.006, 0.2, 0.7, 0.08}; break;
        case Instrument::Kick: env = {0.001, 0.3, 0.0, 0.05}; break;
        case Instrument::Snare: env = {0.001, 0.18, 0.0, 0.05}; break;
        case Instrument::Hat: env = {0.001, 0.05, 0.0, 0.02}; break;
        case Instrument::Sleigh: env = {0.004, 0.16, 0.0, 0.05}; break;
    }
    const double held = n.length;
    // This is an upper bound on the note's duration; the loop below stops sooner, once the release
    // has run out.
    const double total = held + std::max(env.release, tail);
    const int64_t start = static_cast<int64_t>(std::llround(n.start * sr));
    const int64_t count = static_cast<int64_t>(total * sr);
    // Equal-power panning: the squares of the two gains add up to 1, so the centre gives about
    // 0.707 on each side. Pan must stay within -1..1 for the square roots to exist.
    const double gl = std::sqrt(0.5 * (1.0 - n.pan)), gr = std::sqrt(0.5 * (1.0 + n.pan));
    // Seeding from the start sample and the instrument makes every run repeat the same noise,
    // while hits at different times differ.
    Noise noise{static_cast<uint32_t>(start * 2654435761u + static_cast<uint32_t>(n.instrument))};
    double phase = 0, phase2 = 0, phase3 = 0, lp = 0, lp2 = 0, hpPrev = 0;
    const double dt = hz / sr;
    for (int64_t i = 0; i < count; ++i) {
        const double t = i / sr;
        const double e = env.at(t, held);
        // The level is also 0 on the first sample of the attack, so silence ends the note only
        // after the key is up.
        if (e <= 0 && t > held) break;
        double v = 0;
        switch (n.instrument) {
            case Instrument::Lead: {
                // The vibrato moves the pitch by 0.4% at 5.5 Hz and fades in over the first third
                // of a second.
                const double vib = 1.0 + 0.004 * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, t * 3);
                phase += dt * vib;
                phase -= std::floor(phase);
                const double raw = pulse(phase, dt, 0.3) * 0.6 + saw(phase, dt) * 0.25;
                // A one-pole low-pass. Such coefficients apply per sample, so a different sample
                // rate shifts the tone of the instruments that use them.
                lp += (raw - lp) * 0.18;
                v = lp * 0.5;
                break;
            }
            case Instrument::SoftLead: {
                phase += dt;
                phase -= std::floor(phase);
                // A triangle running from -1 at phase 0 to 1 at phase 0.5 and back.
                const double tri = 1.0 - 4.0 * std::abs(phase - 0.5);
                v = (tri * 0.7 + std::sin(2 * M_PI * phase * 2) * 0.12) * 0.55;
                break;
            }
            case Instrument::Bell: {
                // Two-operator FM: a bright strike that mellows.
                const double index = 3.0 * std::exp(-t * 3.0);
                v = std::sin(2 * M_PI * hz * t + index * std::sin(2 * M_PI * hz * 3.5 * t)) * 0.42;
                v *= std::exp(-t * 1.8);
                break;
            }
            case Instrument::Pluck: {
                phase += dt;
                phase -= std::floor(phase);
                const double raw = saw(phase, dt);
                // The filter closes from 0.55 towards 0.05 as the note rings, which gives the
                // bright onset of a plucked string.
                const double cutoff = 0.05 + 0.5 * std::exp(-t * 18);
                lp += (raw - lp) * cutoff;
                v = lp * 0.45;
                break;
            }
            case Instrument::Pad: {
                // Two saws detuned by 0.3% either way beat slowly against each other: at 440 Hz
                // they lie about 2.6 Hz apart. The third phase is a sine an octave below.
                phase += dt * 1.003;
                phase2 += dt * 0.997;
                phase3 += dt * 0.5;
                phase -= std::floor(phase);
                phase2 -= std::floor(phase2);
                phase3 -= std::floor(phase3);
                const double raw = saw(phase, dt) + saw(phase2, dt) + 0.5 * std::sin(2 * M_PI * phase3);
                lp += (raw - lp) * 0.05;
                lp2 += (lp - lp2) * 0.08;
                v = lp2 * 0.16;
                break;
            }
            case Instrument::Bass: {
                phase += dt;
                phase -= std::floor(phase);
                const double raw = std::sin(2 * M_PI * phase) * 0.8 + saw(phase, dt) * 0.25;
                lp += (raw - lp) * 0.12;
                v = lp * 0.62;
                break;
            }
            case Instrument::Kick: {
                // The pitch drops from 138 Hz towards 48 Hz, whatever the note's midi value.
                // Summing the phase keeps the wave continuous while the frequency moves.
                const double f = 48 + 90 * std::exp(-t * 28);
                phase += f / sr;
                v = std::sin(2 * M_PI * phase) * 0.9;
                break;
            }
            case Instrument::Snare: {
                const double nz = noise.next();
                lp += (nz - lp) * 0.35;
                // The difference between a fast and a slow low-pass leaves a band of the noise.
                const double band = lp - lp2;
                lp2 += (lp - lp2) * 0.05;
                v = band * 0.55 + std::sin(2 * M_PI * 185 * t) * 0.25 * std::exp(-t * 30);
                break;
            }
            case Instrument::Hat: {
                const double nz = noise.next();
                // Subtracting most of the previous noise sample removes the low frequencies.
                const double hp = nz - hpPrev * 0.9;
                hpPrev = nz;
                v = hp * 0.16;
                break;
            }
            case Instrument::Sleigh: {
                // Jingle: bright noise with a fast shimmer and a few high partials.
                const double nz = noise.next();
                const double hp = nz - hpPrev * 0.95;
                hpPrev = nz;
                const double shimmer = 0.6 + 0.4 * std::sin(2 * M_PI * 28 * t);
                v = (hp * 0.12 + 0.05 * std::sin(2 * M_PI * 5400 * t) + 0.04 * std::sin(2 * M_PI * 7100 * t)) * shimmer;
                break;
            }
        }
        const double s = v * e * n.velocity;
        // Fold past the loop end back to its start.
        const int64_t at = (start + i) % loop;
        l[static_cast<size_t>(at)] += static_cast<float>(s * gl);
        r[static_cast<size_t>(at)] += static_cast<float>(s * gr);
    }
}

StereoBuffer Synth::render(const std::vector<Note>& notes, int64_t loopSamples, double echoSeconds,
                           double echoFeedback) const {
    StereoBuffer b;
    b.left.assign(static_cast<size_t>(loopSamples), 0.0f);
    b.right.assign(static_cast<size_t>(loopSamples), 0.0f);
    for (const Note& n : notes) renderNote(n, b.left, b.right, loopSamples);
    if (echoSeconds > 0 && echoFeedback > 0) {
        // A ping-pong echo run over two passes of the loop; the second pass is the
        // steady state, so the echo too repeats seamlessly.
        const int64_t d = static_cast<int64_t>(echoSeconds * rate_);
        std::vector<float> dl(static_cast<size_t>(d), 0.0f), dr(static_cast<size_t>(d), 0.0f);
        std::vector<float> outL(b.left.size()), outR(b.right.size());
        // This counter runs on across both passes. Restarting it would shift the echo at the seam
        // whenever the loop is not a multiple of the delay.
        int64_t w = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (int64_t i = 0; i < loopSamples; ++i) {
                const size_t k = static_cast<size_t>(w % d);
                const float el = dl[k], er = dr[k];
                const float inL = b.left[static_cast<size_t>(i)], inR = b.right[static_cast<size_t>(i)];
                // Each side feeds the other's delay line. With a feedback of 0.28, a left impulse
                // of 1 returns on the right at 0.28 * 0.6 = 0.168 after one delay, then on the
                // left at about 0.047 after two. The slot is read before it is overwritten, which
                // makes the delay exactly d samples.
                dl[k] = static_cast<float>((inR + er) * echoFeedback);
                dr[k] = static_cast<float>((inL + el) * echoFeedback);
                if (pass == 1) {
                    outL[static_cast<size_t>(i)] = inL + el * 0.6f;
                    outR[static_cast<size_t>(i)] = inR + er * 0.6f;
                }
                ++w;
            }
        }
        b.left.swap(outL);
        b.right.swap(outR);
    }
    return b;
}

void Synth::normalise(StereoBuffer& b, double peak) {
    float m = 0;
    for (float v : b.left) m = std::max(m, std::abs(v));
    for (float v : b.right) m = std::max(m, std::abs(v));
    // A silent buffer stays as it is, since the gain would divide by zero.
    if (m <= 0) return;
    // One gain for both channels keeps the stereo balance. It also raises a quiet mix: a peak of
    // 0.354 with a target of 0.708 is doubled.
    const float g = static_cast<float>(peak / m);
    for (float& v : b.left) v *= g;
    for (float& v : b.right) v *= g;
}

}  // namespace musicgen
