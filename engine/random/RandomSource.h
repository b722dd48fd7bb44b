// The random service: uniform numbers in [0, 1).
#pragma once

namespace engine {

// The game's only source of randomness, so tests can seed or script it.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // A uniform number in [0, 1).
    virtual double next() = 0;
};

}  // namespace engine
