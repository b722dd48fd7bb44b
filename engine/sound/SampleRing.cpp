// The lock-free sample ring between the decode worker and the audio thread.
#include "engine/sound/SampleRing.h"

#include <algorithm>
#include <bit>

namespace engine {

// Hands frames between two threads through running totals: masking a total gives the slot, and
// written minus read gives the fill, so full and empty stay distinct. Each side asks for space,
// uses it, then commits; the release in a commit pairs with the other side's acquire, so samples
// are visible before their count. Asking for 1000 frames gives 1024 and a mask of 1023.
SampleRing::SampleRing(int capacityFrames)
    : mask_(std::bit_ceil(static_cast<uint64_t>(std::max(capacityFrames, 2))) - 1),
      samples_(2 * (mask_ + 1), 0.0f) {}

int SampleRing::writable() const {
    const uint64_t fill = written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire);
    return static_cast<int>(mask_ + 1 - fill);
}

float* SampleRing::writeSpace(int& frames) {
    const uint64_t at = written_.load(std::memory_order_relaxed);
    const uint64_t start = at & mask_;
    // With capacity 8, written 6 and read 3, five frames are free but the run stops at the end
    // after 2; the next call offers the other 3.
    const int run = static_cast<int>(std::min<uint64_t>(mask_ + 1 - start, static_cast<uint64_t>(writable())));
    frames = std::clamp(frames, 0, run);
    return samples_.data() + 2 * start;
}

void SampleRing::commitWrite(int frames) {
    if (frames > 0) written_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_release);
}

int SampleRing::readable() const {
    return static_cast<int>(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed));
}

const float* SampleRing::readSpace(int& frames) {
    const uint64_t at = read_.load(std::memory_order_relaxed);
    const uint64_t start = at & mask_;
    const int run = static_cast<int>(std::min<uint64_t>(mask_ + 1 - start, static_cast<uint64_t>(readable())));
    frames = std::clamp(frames, 0, run);
    return samples_.data() + 2 * start;
}

void SampleRing::commitRead(int frames) {
    if (frames > 0) read_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_release);
}

}  // namespace engine
