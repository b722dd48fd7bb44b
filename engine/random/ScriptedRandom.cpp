// The scripted random sequence for tests.
#include "engine/random/ScriptedRandom.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

// Plays back a list through a cursor that only moves forward, so values pushed after the list ran
// out are still the next ones answered.
ScriptedRandom::ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}

double ScriptedRandom::next() {
    if (index_ < values_.size()) return values_[index_++];
    ++over_;
    // index_ equals the size here, so size plus over_ numbers this call: with 3 values, the first
    // extra call is logged as call 4.
    log("ScriptedRandom: sequence of " + std::to_string(values_.size()) + " values used up; call " +
        std::to_string(values_.size() + over_) + " answers 0");
    return 0.0;
}

void ScriptedRandom::push(double value) { values_.push_back(value); }

void ScriptedRandom::push(const std::vector<double>& values) { values_.insert(values_.end(), values.begin(), values.end()); }

}  // namespace engine
