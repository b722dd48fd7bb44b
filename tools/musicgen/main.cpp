// Music generator: composes, renders and encodes one of the game's tracks.
#include "tools/musicgen/Composer.h"
#include "tools/musicgen/OggWriter.h"
#include "tools/musicgen/Synth.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string track, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--track") track = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
    }
    const auto style = musicgen::Composer::style(track);
    if (!style || out.empty()) {
        std::fprintf(stderr, "usage: quiblo_musicgen --track NAME --out FILE.ogg\n  tracks:");
        for (const auto& n : musicgen::Composer::trackNames()) std::fprintf(stderr, " %s", n.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    constexpr int kRate = 44100;
    const musicgen::Score score = musicgen::Composer::compose(*style);
    const musicgen::Synth synth(kRate);
    const auto loop = static_cast<int64_t>(score.seconds * kRate + 0.5);
    // Echo of a dotted eighth, a touch of space that also repeats with the loop.
    musicgen::StereoBuffer audio = synth.render(score.notes, loop, 0.75 * 60.0 / style->bpm, 0.28);
    // Peaks at -3 dBFS before encoding leave room for the codec's overshoot.
    musicgen::Synth::normalise(audio, 0.708);
    if (!musicgen::OggWriter::write(audio, kRate, 0.3, track, out)) return 1;
    std::printf("musicgen: %s: %.1f s, %zu notes\n", track.c_str(), score.seconds, score.notes.size());
    return 0;
}
