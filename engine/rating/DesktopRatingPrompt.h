// The rating kit on the desktop: its counts and the player's answers in the local store, the rating page in the browser.
#pragma once

#include "engine/rating/RatingPrompt.h"

#include <cstdint>
#include <string>

namespace engine {

class Clock;
class KeyValueStore;
class Lifecycle;

// There is no store to rate in on the desktop, so "the rating page" is the
// setup's ratingPageUrl (the game's web page), opened in the browser. Launches, events, the first launch
// and the answers are kept in the store record RECORD and survive restarts;
// an unreadable record starts the counts again rather than failing.
class DesktopRatingPrompt final : public RatingPrompt {
public:
    static inline const std::string RECORD = "td_rating";

    DesktopRatingPrompt(KeyValueStore& store, Clock& clock, Lifecycle& system);

    bool isSupported() const override { return true; }
    void configure(const RatingPromptSetup& setup) override;
    bool isConfigured() const override { return configured_; }
    void logEvent() override;
    bool conditionsMet() const override;
    bool openRatingPage() override;
    void remindLater() override;
    void neverAsk() override;

    int uses() const { return uses_; }
    int events() const { return events_; }
    bool hasRated() const { return rated_; }
    bool hasDeclined() const { return declined_; }

private:
    void load();
    void save();
    int64_t now() const;
    static int daysBetween(int64_t from, int64_t to);
    void promptWithMessageBox();

    KeyValueStore& store_;
    Clock& clock_;
    Lifecycle& system_;
    RatingPromptSetup setup_;
    bool configured_ = false;
    bool loaded_ = false;
    int64_t firstUse_ = 0;
    int uses_ = 0;
    int events_ = 0;
    int64_t remindedAt_ = 0;  // 0 = never asked to remind
    bool rated_ = false;
    bool declined_ = false;
};

}  // namespace engine
