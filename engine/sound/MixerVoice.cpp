// Streaming Ogg Vorbis decoding and resampling for one playing sound.
#include "engine/sound/MixerVoice.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kBlockFrames = 2048;

std::string describe(int code) {
    switch (code) {
        case OV_EREAD: return "could not be read";
        case OV_ENOTVORBIS: return "is not Ogg Vorbis";
        case OV_EVERSION: return "has an unsupported Vorbis version";
        case OV_EBADHEADER: return "has a damaged Vorbis header";
        case OV_EFAULT: return "made the decoder fail";
        default: return "does not decode";
    }
}

}  // namespace

struct MixerVoice::Decoder {
    OggVorbis_File file{};
    bool open = false;
    ~Decoder() {
        if (open) ov_clear(&file);
    }
};

MixerVoice::~MixerVoice() = default;

bool MixerVoice::probe(const std::string& path, SoundFileInfo* info, std::string* error) {
    Decoder d;
    const int rc = ov_fopen(path.c_str(), &d.file);
    if (rc != 0) {
        // ov_fopen leaves nothing to clear when it fails.
        if (error) *error = (rc == -1 || rc == OV_EREAD) ? "is missing or unreadable" : describe(rc);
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
        info->durationMillis = seconds >= 0 ? static_cast<int64_t>(std::llround(seconds * 1000.0)) : -1;
    }
    return true;
}

std::shared_ptr<MixerVoice> MixerVoice::open(const std::string& path, int outputRate, bool loop, float volume,
                                             std::string* error) {
    std::shared_ptr<MixerVoice> v(new MixerVoice());
    v->decoder_ = std::make_unique<Decoder>();
    const int rc = ov_fopen(path.c_str(), &v->decoder_->file);
    if (rc != 0) {
        if (error) *error = (rc == -1 || rc == OV_EREAD) ? "is missing or unreadable" : describe(rc);
        return nullptr;
    }
    v->decoder_->open = true;
    vorbis_info* vi = ov_info(&v->decoder_->file, -1);
    if (!vi || vi->rate < 1 || outputRate < 1) {
        if (error) *error = "has no usable audio stream";
        return nullptr;
    }
    v->loop_ = loop;
    v->step_ = static_cast<double>(vi->rate) / outputRate;
    v->block_.resize(kBlockFrames * 2);
    v->volume_.store(volume);
    v->gain_ = volume;  // a new sound starts at its volume, not ramped from silence
    if (!v->pull(v->prev_[0], v->prev_[1])) {
        if (error) *error = "holds no decodable audio";
        return nullptr;
    }
    if (!v->pull(v->next_[0], v->next_[1])) {
        v->next_[0] = v->prev_[0];
        v->next_[1] = v->prev_[1];
    }
    return v;
}

bool MixerVoice::refill() {
    for (int tries = 0; tries < 16; ++tries) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&decoder_->file, &pcm, kBlockFrames, &section);
        if (n > 0) {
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
            if (ov_pcm_seek(&decoder_->file, 0) != 0) return false;
            producedSinceRewind_ = false;
            continue;
        }
        return false;
    }
    return false;
}

bool MixerVoice::pull(float& left, float& right) {
    if (blockPos_ >= blockFrames_ && !refill()) return false;
    left = block_[2 * blockPos_];
    right = block_[2 * blockPos_ + 1];
    ++blockPos_;
    return true;
}

void MixerVoice::mixInto(float* out, int frames) {
    if (ended_.load() || frames <= 0) return;
    const bool stopping = stop_.load();
    const bool paused = paused_.load();
    const float target = (stopping || paused) ? 0.0f : volume_.load();
    if (gain_ == 0.0f && target == 0.0f) {
        // Silent: a paused sound keeps its place; a stopped one is done.
        if (stopping) ended_.store(true);
        if (stopping || paused) return;
    }
    const float step = (target - gain_) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        while (frac_ >= 1.0) {
            prev_[0] = next_[0];
            prev_[1] = next_[1];
            if (!pull(next_[0], next_[1])) {
                ended_.store(true);
                return;
            }
            frac_ -= 1.0;
        }
        const float g = gain_ + step * static_cast<float>(i + 1);
        const float t = static_cast<float>(frac_);
        out[2 * i] += (prev_[0] + (next_[0] - prev_[0]) * t) * g;
        out[2 * i + 1] += (prev_[1] + (next_[1] - prev_[1]) * t) * g;
        frac_ += step_;
    }
    gain_ = target;
    if (stopping) ended_.store(true);
}

}  // namespace engine
