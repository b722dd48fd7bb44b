// The rating-prompt kit as the game sees it: whether to ask for a rating, the store's page, the player's answers.
#pragma once

#include <string>

namespace engine {

// When the kit may ask: all must hold, and the player has neither rated this
// version nor said never.
struct RatingConditions {
    int daysUntilPrompt = 0;      // days since the first launch
    int usesUntilPrompt = 0;      // launches counted
    int eventsUntilPrompt = 0;    // significant events counted (logEvent)
    int daysBeforeReminding = 1;  // days after a remind-later answer
};

struct RatingPromptSetup {
    std::string appStoreId;  // the app's numeric id in its store
    // Where a platform without an app store sends the player to rate (the game's web page).
    std::string ratingPageUrl;
    std::string title;
    std::string message;
    std::string rateButton;
    std::string laterButton;
    std::string alreadyRatedButton;
    RatingConditions conditions;
    // Off: the kit never asks by itself; the game asks conditionsMet() and shows its own panel.
    bool promptAutomatically = true;
};

class RatingPrompt {
public:
    virtual ~RatingPrompt() = default;

    virtual bool isSupported() const = 0;
    // Once at start-up; also counts this launch as one use.
    virtual void configure(const RatingPromptSetup& setup) = 0;
    virtual bool isConfigured() const = 0;
    // One significant event.
    virtual void logEvent() = 0;
    virtual bool conditionsMet() const = 0;
    // Opens the store's rating page and remembers that the player rated; false
    // when the page could not be opened (nothing is remembered then).
    virtual bool openRatingPage() = 0;
    virtual void remindLater() = 0;
    virtual void neverAsk() = 0;
};

}  // namespace engine
