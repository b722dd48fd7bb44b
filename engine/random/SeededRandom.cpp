// xoshiro256** seeded through splitmix64.
#include "engine/random/SeededRandom.h"

#include <chrono>
#include <random>

namespace engine {
namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

SeededRandom::SeededRandom(uint64_t seed) { reseed(seed); }

void SeededRandom::reseed(uint64_t seed) {
    // splitmix64 spreads any seed (even 0) over a state that is never all zero.
    for (uint64_t& word : s_) word = splitmix64(seed);
}

uint64_t SeededRandom::nextBits() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double SeededRandom::next() {
    // The top 53 bits fill a double's mantissa exactly: uniform on [0, 1), never 1.
    return static_cast<double>(nextBits() >> 11) * 0x1.0p-53;
}

uint64_t SeededRandom::entropySeed() {
    uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        seed ^= (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // No entropy device: the time alone will do for a game.
    }
    return seed;
}

}  // namespace engine
