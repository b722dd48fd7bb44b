// The generated music: every track decodes, lasts at least 30 s, stays below -1 dBFS and loops without a jump.
#include "AtlasSet.h"

#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace assettest;

namespace {

const char* kTracks[] = {"Menu",           "quiblo-christmas", "0-Tutorial",      "1C-gray-full_01",
                         "2B-blue-full_01", "3-orange-full_01", "4-aqua-full_01",  "5-pink-full_01",
                         "6-purple-full_01", "7B-green-full_01", "8B-red-full_01", "quiblo-puzzle-xmas"};

struct Decoded {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    std::vector<float> left;
};

Decoded decode(const std::string& path) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return d;
    const vorbis_info* vi = ov_info(&vf, -1);
    d.channels = vi->channels;
    d.rate = vi->rate;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&vf);
            return d;
        }
        if (n == 0) break;
        d.left.insert(d.left.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    d.ok = true;
    return d;
}

TEST(Music, EveryTrackDecodesLoopsCleanlyAndKeepsHeadroom) {
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        const Decoded d = decode(assetDir() + "/mp3-tracks/" + name + ".ogg");
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.rate, 44100);
        EXPECT_GE(d.channels, 1);
        const double seconds = static_cast<double>(d.left.size()) / d.rate;
        EXPECT_GE(seconds, 30.0);
        float peak = 0;
        double energy = 0;
        std::vector<float> steps;
        for (size_t i = 0; i < d.left.size(); ++i) {
            peak = std::max(peak, std::abs(d.left[i]));
            energy += d.left[i] * d.left[i];
            if (i > 0) steps.push_back(std::abs(d.left[i] - d.left[i - 1]));
        }
        EXPECT_LT(peak, 0.891f) << "peak above -1 dBFS";
        EXPECT_GT(std::sqrt(energy / d.left.size()), 0.03) << "nearly silent";
        // The jump from the last sample back to the first is no larger than the
        // music's own big steps: the loop has no click.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float bigStep = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(d.left.front() - d.left.back()), std::max(bigStep, 0.01f));
    }
}

TEST(Music, TracksDifferFromEachOther) {
    std::vector<size_t> lengths;
    for (const char* name : kTracks) lengths.push_back(decode(assetDir() + "/mp3-tracks/" + name + ".ogg").left.size());
    std::sort(lengths.begin(), lengths.end());
    // Tempos differ per world, so loop lengths mostly differ too.
    EXPECT_GE(std::unique(lengths.begin(), lengths.end()) - lengths.begin(), 10);
}

}  // namespace
