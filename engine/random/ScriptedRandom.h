// A random source that returns an exact, scripted sequence: a test double.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/random/RandomSource.h"

namespace engine {

// Values come out exactly in the order given. Asking for more than were
// scripted is a test fault: it is logged, counted (overConsumed()) and
// answers 0, so a test can assert the sequence was used up exactly.
class ScriptedRandom : public RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<double> values);

    double next() override;

    void push(double value);
    void push(const std::vector<double>& values);

    std::size_t consumed() const { return index_; }
    std::size_t remaining() const { return values_.size() - index_; }
    std::size_t overConsumed() const { return over_; }
    bool exhausted() const { return index_ == values_.size(); }

private:
    std::vector<double> values_;
    std::size_t index_ = 0;
    std::size_t over_ = 0;
};

}  // namespace engine
