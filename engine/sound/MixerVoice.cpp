// One playing sound's ring, decoding and mixing.
#include "engine/sound/MixerVoice.h"

#include <algorithm>

namespace engine {

MixerVoice::MixerVoice(std::string path, int outputRate, bool loop, float volume)
    : path_(std::move(path)), outputRate_(outputRate), loop_(loop), gain_(volume), volume_(volume) {}

MixerVoice::~MixerVoice() = default;

int MixerVoice::bufferedFrames() const {
    return ready_.load(std::memory_order_acquire) ? ring_->readable() : 0;
}

bool MixerVoice::open() {
    std::string error;
    stream_ = OggStream::open(path_, outputRate_, loop_, &error);
    if (!stream_) {
        error_ = error;
        failed_.store(true, std::memory_order_release);
        return false;
    }
    ring_ = std::make_unique<SampleRing>(kRingFrames);
    decode(kFirstBufferFrames);
    ready_.store(true, std::memory_order_release);
    return true;
}

bool MixerVoice::needsDecoding() const {
    return stream_ && !endOfStream_.load(std::memory_order_relaxed) && ring_->writable() > 0;
}

int MixerVoice::roomFrames() const { return ring_ && stream_ ? ring_->writable() : 0; }

int MixerVoice::decode(int maxFrames) {
    if (!stream_ || endOfStream_.load(std::memory_order_relaxed)) return 0;
    int written = 0;
    while (written < maxFrames) {
        int frames = maxFrames - written;
        float* space = ring_->writeSpace(frames);
        if (frames == 0) break;
        const int got = stream_->read(space, frames);
        ring_->commitWrite(got);
        written += got;
        if (got < frames) break;
    }
    // Published after the last frames, so the audio thread that sees the end has them all.
    if (stream_->ended()) endOfStream_.store(true, std::memory_order_release);
    return written;
}

void MixerVoice::close() {
    stream_.reset();
    workerReleased_.store(true, std::memory_order_release);
}

bool MixerVoice::wantsDecoding() const {
    return ready_.load(std::memory_order_acquire) && !endOfStream_.load(std::memory_order_relaxed) &&
           ring_->readable() < kLowWaterFrames;
}

bool MixerVoice::mixInto(float* out, int frames) {
    if (failed_.load(std::memory_order_acquire)) return false;
    const bool stopping = stop_.load(std::memory_order_acquire);
    if (!ready_.load(std::memory_order_acquire)) return !stopping;  // nothing decoded yet: nothing to hear
    const bool paused = paused_.load(std::memory_order_relaxed);
    const float target = (stopping || paused) ? 0.0f : volume_.load(std::memory_order_relaxed);
    if (gain_ == 0.0f && target == 0.0f) {
        // Silent: a paused sound keeps its place; a stopped one is done.
        if (stopping) return false;
        if (paused) return true;
    }
    // The end flag is read before the ring, so frames written just before it are not missed.
    const bool endOfStream = endOfStream_.load(std::memory_order_acquire);
    const float step = (target - gain_) / static_cast<float>(std::max(frames, 1));
    int done = 0;
    while (done < frames) {
        int run = frames - done;
        const float* in = ring_->readSpace(run);
        if (run == 0) break;  // the worker is behind: the rest of the block is silence
        float* o = out + 2 * done;
        for (int i = 0; i < run; ++i) {
            const float g = gain_ + step * static_cast<float>(done + i + 1);
            o[2 * i] += in[2 * i] * g;
            o[2 * i + 1] += in[2 * i + 1] * g;
        }
        ring_->commitRead(run);
        done += run;
    }
    gain_ = target;
    if (stopping) return false;
    if (endOfStream && ring_->readable() == 0) {
        finished_.store(true, std::memory_order_release);
        return false;
    }
    return true;
}

}  // namespace engine
