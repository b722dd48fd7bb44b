// Counting launches and events, deciding when to ask, and keeping the player's answers.
#include "engine/rating/DesktopRatingPrompt.h"

#include "engine/clock/Clock.h"
#include "engine/core/Log.h"
#include "engine/lifecycle/Lifecycle.h"
#include "engine/store/KeyValueStore.h"

#include <limits>

namespace engine {
namespace {

// Keeps launch and event counts, two time stamps and two final answers in one store record, and
// decides from them whether to ask for a rating. The methods that change this state call load()
// first, so a save() cannot overwrite a stored record with defaults. configure() counts the
// launch, saves, and may then show the message box, whose answer ends up in the same fields.
constexpr int64_t kDayMillis = 24LL * 60 * 60 * 1000;
// Counts beyond this are as good as "many"; it keeps a damaged record from overflowing them.
constexpr int64_t kMaxCount = 1'000'000;

// A missing, non-integer or out-of-range value reads as 0 rather than being clamped: a stored
// count of 2,000,000 comes back as 0, not 1,000,000.
int64_t intField(const nlohmann::json& data, const char* key, int64_t low, int64_t high) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_number_integer()) return 0;
    const int64_t v = it->get<int64_t>();
    return v < low || v > high ? 0 : v;
}

bool boolField(const nlohmann::json& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

DesktopRatingPrompt::DesktopRatingPrompt(KeyValueStore& store, Clock& clock, Lifecycle& system)
    : store_(store), clock_(clock), system_(system) {}

int64_t DesktopRatingPrompt::now() const { return clock_.localNow().epochMillis; }

// Counts full 24-hour spans, not calendar dates: 47 hours give 1, because the division drops the
// rest.
int DesktopRatingPrompt::daysBetween(int64_t from, int64_t to) {
    // A clock set back gives a negative count, so nothing comes due early.
    return static_cast<int>((to - from) / kDayMillis);
}

void DesktopRatingPrompt::load() {
    if (loaded_) return;
    // Set before reading, so a missing or malformed record is not read again and the defaults
    // stand.
    loaded_ = true;
    const std::optional<nlohmann::json> data = store_.load(RECORD);
    if (!data || !data->is_object()) return;
    const int64_t maxTime = std::numeric_limits<int64_t>::max() / 2;
    firstUse_ = intField(*data, "firstUse", 0, maxTime);
    uses_ = static_cast<int>(intField(*data, "uses", 0, kMaxCount));
    events_ = static_cast<int>(intField(*data, "events", 0, kMaxCount));
    remindedAt_ = intField(*data, "remindedAt", 0, maxTime);
    rated_ = boolField(*data, "rated");
    declined_ = boolField(*data, "declined");
}

void DesktopRatingPrompt::save() {
    const nlohmann::json data = {{"firstUse", firstUse_}, {"uses", uses_},     {"events", events_},
                                 {"remindedAt", remindedAt_}, {"rated", rated_}, {"declined", declined_}};
    const StoreResult result = store_.save(RECORD, data);
    if (!result.ok) log("rating kit: save failed: " + result.error);
}

void DesktopRatingPrompt::configure(const RatingPromptSetup& setup) {
    load();
    setup_ = setup;
    configured_ = true;
    // 0 stands for "not recorded yet", which is also what a damaged stamp reads as; the day count
    // then starts now.
    if (firstUse_ == 0) firstUse_ = now();
    // Stops at the limit because load() would turn anything above it into 0. This launch is
    // counted before the check below, so with usesUntilPrompt at 3 the third launch can already
    // ask.
    if (uses_ < kMaxCount) ++uses_;
    save();
    if (setup_.promptAutomatically && conditionsMet()) promptWithMessageBox();
}

void DesktopRatingPrompt::logEvent() {
    load();
    if (events_ < kMaxCount) ++events_;
    save();
}

// Being const, this cannot load the record itself; it relies on configure(), which loads before it
// sets configured_.
bool DesktopRatingPrompt::conditionsMet() const {
    if (!configured_ || rated_ || declined_) return false;
    const RatingConditions& c = setup_.conditions;
    const int64_t t = now();
    if (daysBetween(firstUse_, t) < c.daysUntilPrompt) return false;
    if (uses_ < c.usesUntilPrompt || events_ < c.eventsUntilPrompt) return false;
    // With daysBeforeReminding at 1, a "later" answer given 23 hours ago counts as 0 days and
    // still blocks the question.
    return remindedAt_ == 0 || daysBetween(remindedAt_, t) >= c.daysBeforeReminding;
}

bool DesktopRatingPrompt::openRatingPage() {
    load();
    if (setup_.ratingPageUrl.empty() || !system_.openUrl(setup_.ratingPageUrl)) {
        log("rating kit: the rating page could not be opened");
        return false;
    }
    rated_ = true;
    save();
    return true;
}

// Each call overwrites the stamp, so the wait starts again from the latest answer.
void DesktopRatingPrompt::remindLater() {
    load();
    remindedAt_ = now();
    save();
}

void DesktopRatingPrompt::neverAsk() {
    load();
    declined_ = true;
    save();
}

void DesktopRatingPrompt::promptWithMessageBox() {
    // Returns with no answer recorded, so the next configure() can try again.
    if (!system_.supportsMessageBox()) return;
    // The button order fixes the indexes tested below: 0 rate, 1 later, 2 already rated. The
    // callback captures this, so the object must still exist when the answer arrives.
    system_.messageBox(setup_.title, setup_.message,
                       {setup_.rateButton, setup_.laterButton, setup_.alreadyRatedButton}, [this](int chosen) {
                           if (chosen == 0) {
                               openRatingPage();
                           } else if (chosen == 2) {
                               rated_ = true;
                               save();
                           } else {
                               // "Not now", or the box was closed.
                               remindLater();
                           }
                       });
}

}  // namespace engine
