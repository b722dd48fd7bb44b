// A fast, well-distributed pseudo-random source (xoshiro256**) from a seed.
#pragma once

#include <cstdint>

#include "engine/random/RandomSource.h"

namespace engine {

// The same seed always gives the same sequence on every platform.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed = 0x5eed);

    double next() override;
    uint64_t nextBits();
    void reseed(uint64_t seed);

    // A seed from the OS's entropy, for the desktop.
    static uint64_t entropySeed();

private:
    uint64_t s_[4] = {};
};

}  // namespace engine
