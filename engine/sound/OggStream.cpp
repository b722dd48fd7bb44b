// Streaming Ogg Vorbis decoding and resampling.
#include "engine/sound/OggStream.h"

#include <vorbis/vorbisfile.h>

#include <cmath>

namespace engine {
namespace {

// Decodes a Vorbis file block by block and resamples it linearly into interleaved stereo. refill()
// converts decoder output into block_, pull() hands out one source frame at a time, and read()
// interpolates between the two latest, prev_ and next_. open() has to prime both frames before the
// first read(). When the source runs out ended_ is set, and later reads return 0.
constexpr int kBlockFrames = 2048;

// The result is a predicate, so a caller can put the path in front of it. -1 is what ov_fopen
// returns when the file itself cannot be opened.
std::string describe(int code) {
    switch (code) {
        case -1:
        case OV_EREAD: return "is missing or unreadable";
        case OV_ENOTVORBIS: return "is not Ogg Vorbis";
        case OV_EVERSION: return "has an unsupported Vorbis version";
        case OV_EBADHEADER: return "has a damaged Vorbis header";
        case OV_EFAULT: return "made the decoder fail";
        default: return "does not decode";
    }
}

}  // namespace

// ov_clear may run only on a file that ov_fopen accepted, hence the flag. Setting it right after a
// successful open lets every later early return clean up by itself.
struct OggStream::Decoder {
    OggVorbis_File file{};
    bool open = false;
    ~Decoder() {
        if (open) ov_clear(&file);
    }
};

OggStream::OggStream() = default;
OggStream::~OggStream() = default;

bool OggStream::probe(const std::string& path, SoundFileInfo* info, std::string* error) {
    Decoder d;
    const int rc = ov_fopen(path.c_str(), &d.file);
    if (rc != 0) {
        // ov_fopen leaves nothing to clear when it fails.
        if (error) *error = describe(rc);
        return false;
    }
    d.open = true;
    vorbis_info* vi = ov_info(&d.file, -1);
    if (!vi || vi->channels < 1 || vi->rate < 1) {
        if (error) *error = "has no usable audio stream";
        return false;
    }
    float** pcm = nullptr;
    int section = 0;
    long frames = 0;
    // A hole is worth another try, up to eight reads in all. The end of the stream (0) or any
    // other error gives up at once.
    for (int tries = 0; tries < 8 && frames <= 0; ++tries) {
        frames = ov_read_float(&d.file, &pcm, 256, &section);
        if (frames == 0) break;
        if (frames < 0 && frames != OV_HOLE) break;
    }
    if (frames <= 0) {
        if (error) *error = "holds no decodable audio";
        return false;
    }
    if (info) {
        info->channels = vi->channels;
        info->sampleRate = vi->rate;
        const double seconds = ov_time_total(&d.file, -1);
        // ov_time_total answers a negative code when it cannot tell the length, which becomes -1
        // for unknown. 2.5 seconds becomes 2500.
        info->durationMillis = seconds >= 0 ? static_cast<int64_t>(std::llround(seconds * 1000.0)) : -1;
    }
    return true;
}

std::unique_ptr<OggStream> OggStream::open(const std::string& path, int outputRate, bool loop, std::string* error) {
    std::unique_ptr<OggStream> s(new OggStream());
    s->decoder_ = std::make_unique<Decoder>();
    const int rc = ov_fopen(path.c_str(), &s->decoder_->file);
    if (rc != 0) {
        if (error) *error = describe(rc);
        return nullptr;
    }
    s->decoder_->open = true;
    vorbis_info* vi = ov_info(&s->decoder_->file, -1);
    if (!vi || vi->rate < 1 || outputRate < 1) {
        if (error) *error = "has no usable audio stream";
        return nullptr;
    }
    s->loop_ = loop;
    // A 22050 Hz file played at 44100 Hz gives 0.5, so each source frame spans two output frames.
    s->step_ = static_cast<double>(vi->rate) / outputRate;
    s->block_.resize(kBlockFrames * 2);
    if (!s->pull(s->prev_[0], s->prev_[1])) {
        if (error) *error = "holds no decodable audio";
        return nullptr;
    }
    // If no second frame can be had, repeating the first keeps the interpolation defined and the
    // open still succeeds.
    if (!s->pull(s->next_[0], s->next_[1])) {
        s->next_[0] = s->prev_[0];
        s->next_[1] = s->prev_[1];
    }
    return s;
}

bool OggStream::refill() {
    // Holes and rewinds both use up a try, so one call does a bounded amount of work.
    for (int tries = 0; tries < 16; ++tries) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&decoder_->file, &pcm, kBlockFrames, &section);
        if (n > 0) {
            // The channel count is asked for per section, because a chained file may change it
            // midway. Channels past the second are not used.
            const vorbis_info* vi = ov_info(&decoder_->file, section);
            const int channels = vi ? vi->channels : 1;
            for (long i = 0; i < n; ++i) {
                block_[2 * i] = pcm[0][i];
                block_[2 * i + 1] = channels > 1 ? pcm[1][i] : pcm[0][i];
            }
            blockFrames_ = static_cast<int>(n);
            blockPos_ = 0;
            producedSinceRewind_ = true;
            return true;
        }
        if (n == OV_HOLE) continue;  // a gap in the stream: carry on after it
        // The end, or damage we cannot decode past. A looping sound starts again,
        // unless the last pass produced nothing (that would spin for ever).
        if (n == 0 && loop_ && producedSinceRewind_) {
            // prev_ and next_ are left alone here, so read() interpolates from the last frame
            // straight into the first one of the new pass.
            if (ov_pcm_seek(&decoder_->file, 0) != 0) return false;
            producedSinceRewind_ = false;
            continue;
        }
        return false;
    }
    return false;
}

bool OggStream::pull(float& left, float& right) {
    // block_ is refilled only once it is used up. On failure left and right keep their old values.
    if (blockPos_ >= blockFrames_ && !refill()) return false;
    left = block_[2 * blockPos_];
    right = block_[2 * blockPos_ + 1];
    ++blockPos_;
    return true;
}

int OggStream::read(float* out, int frames) {
    int produced = 0;
    while (produced < frames && !ended_) {
        // A loop, not a single test, because a step above 1 can pass several source frames: 0.6
        // plus a step of 2.5 is 3.1, so three frames are pulled and 0.1 remains. The remainder
        // carries over between calls.
        while (frac_ >= 1.0) {
            prev_[0] = next_[0];
            prev_[1] = next_[1];
            if (!pull(next_[0], next_[1])) {
                ended_ = true;
                return produced;
            }
            frac_ -= 1.0;
        }
        const float t = static_cast<float>(frac_);
        out[2 * produced] = prev_[0] + (next_[0] - prev_[0]) * t;
        out[2 * produced + 1] = prev_[1] + (next_[1] - prev_[1]) * t;
        frac_ += step_;
        ++produced;
    }
    return produced;
}

}  // namespace engine
