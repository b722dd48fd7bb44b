// Test double of the rating kit: tests say whether it is supported and whether its conditions hold; it records the rest.
#pragma once

#include "engine/rating/RatingPrompt.h"

#include <vector>

namespace engine {

class FakeRatingPrompt final : public RatingPrompt {
public:
    bool supported = true;
    bool conditions = false;
    bool openResult = true;

    std::vector<RatingPromptSetup> setups;
    int events = 0;
    int pageOpens = 0;
    int laterAnswers = 0;
    int neverAnswers = 0;

    bool isSupported() const override { return supported; }
    void configure(const RatingPromptSetup& setup) override { setups.push_back(setup); }
    bool isConfigured() const override { return !setups.empty(); }
    void logEvent() override { ++events; }
    bool conditionsMet() const override { return conditions; }
    bool openRatingPage() override {
        ++pageOpens;
        return openResult;
    }
    void remindLater() override { ++laterAnswers; }
    void neverAsk() override { ++neverAnswers; }
};

}  // namespace engine
