// Analytics events, screens, sessions and experiments.
#include "game/manager/AnalyticsManager.h"

#include "engine/analytics/AnalyticsClient.h"
#include "engine/services/Services.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/GameRuntime.h"
#include "game/data/GameData.h"

#include "quiblo_settings.h"

#include <cstdio>

namespace quiblo {
namespace {

// Game analytics is switched on in this build.
constexpr bool kGameAnalyticsOn = true;

// The client is fetched from the services at each call, not kept, so callers must test the result
// for null before using it.
engine::GameAnalyticsClient* gameClient() { return kGameAnalyticsOn ? engine::services().gameAnalytics() : nullptr; }

// An unsupported client is treated like an absent one, so callers need a single null test.
engine::WebAnalyticsClient* webClient() {
    engine::WebAnalyticsClient* w = engine::services().webAnalytics();
    return (w && w->isSupported()) ? w : nullptr;
}

// Falls back to 0 while there is no player data, so events can be reported before the data is
// built.
int bank() { return Common::Data ? Common::Data->Bank : 0; }

// The local calendar date, zero-padded to YYYY-MM-DD. The padding is what lets isUserInExperiment
// compare dates as text: "2016-2-1" would sort after "2016-10-01". Ten characters and the
// terminator fit the buffer.
std::string today() {
    engine::LocalDateTime now = engine::services().clock().localNow();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", now.year, now.month, now.day);
    return buf;
}

// A level label "3-7" names world 3, level 7.
std::pair<std::string, std::string> progressionOf(const std::string& label) {
    // Splits at the first dash: "3-7" gives "world-3" and "level-7". Without a dash the whole
    // label is the world and the level stays a bare "level-", so an empty label gives "world-" and
    // "level-".
    auto dash = label.find('-');
    std::string world = dash == std::string::npos ? label : label.substr(0, dash);
    std::string level = dash == std::string::npos ? "" : label.substr(dash + 1);
    return {"world-" + world, "level-" + level};
}

// Strips the prefix at the start only: "buy-addlayer" becomes "addlayer", while a name without it
// comes back unchanged.
std::string withoutBuyPrefix(std::string s) {
    const std::string prefix = "buy-";
    if (s.rfind(prefix, 0) == 0) s.erase(0, prefix.size());
    return s;
}

}  // namespace

const std::map<int, AnalyticsManager::Experiment>& AnalyticsManager::experiments() { return state().experiments; }

const std::optional<AnalyticsManager::UserAttributes>& AnalyticsManager::userAttributes() { return state().attributes; }

bool AnalyticsManager::isInitialised() { return state().initialised; }

AnalyticsManager::State& AnalyticsManager::state() { return GameRuntime::current().analytics; }

// The map key repeats the entry's id, and lookups go by the key, so the two must agree. With the
// status "success" an entry is on for any player whose group is above 0, and its group range and
// dates are not consulted.
std::map<int, AnalyticsManager::Experiment> AnalyticsManager::builtInExperiments() {
    return {
        {5, {5, "boost-reminder", "success", 50, 100, "2016-02-01", "2016-03-01"}},
        {7, {7, "continue-options", "success", 0, 50, "2016-02-15", "2016-03-15"}},
        {9, {9, "tutorial-lock", "success", 50, 100, "2016-04-18", "2016-05-31"}},
        {12, {12, "boost-reminder-always", "success", 0, 50, "2016-06-01", "2016-09-30"}},
        {13, {13, "tutorial-inline", "success", 0, 50, "2016-06-01", "2016-09-30"}},
    };
}

void AnalyticsManager::useExperiments(std::map<int, Experiment> table) {
    State& s = state();
    // The table is copied before it is moved from. The copy in `given` is what init() reads back,
    // so a table handed over before init() is not replaced by the built-in one.
    s.given = table;
    s.experiments = std::move(table);
}

// These strings are the names sent to the clients, so changing one splits its statistics. A number
// without a name gives "default", and trackEvent sends nothing for it.
std::string AnalyticsManager::eventName(int aid) {
    switch (aid) {
        case 62: return "game-launch";
        case 63: return "game-start";
        case 64: return "game-level";
        case 65: return "game-over";
        case 66: return "game-retry";
        case 67: return "game-win";
        case 86: return "game-level-complete";
        case 88: return "achievement-unlocked";
        case 89: return "game-powerup-used";
        case 90: return "game-powerup-added";
        case 92: return "inapp-reward";
        case 93: return "game-launch-first";
        case 94: return "game-playerrank";
        case 95: return "pips-awarded";
        default: return "default";
    }
}

std::string AnalyticsManager::rankWord(const std::string& rankTitle) {
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, so it is stored without extra code after the loop. Empty
    // words are skipped, so doubled spaces don't change the count.
    for (char c : rankTitle + " ") {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (words.size() == 1) return words[0];
    if (words.size() == 2) return words[1];
    return "";
}

// Without player data the earlier attributes stay as they are. The segment is the group's tens by
// integer division: group 57 falls in segment 5.
void AnalyticsManager::loadUserAttributes() {
    if (!Common::Data) return;
    UserAttributes a;
    a.userGroup = Common::Data->getUserAttributes().userGroup;
    a.userSegment = a.userGroup / 10;
    a.rank = rankWord(Common::Data->getPlayerRankLevel());
    state().attributes = a;
}

void AnalyticsManager::applyCustomDimensions() {
    const auto& a = state().attributes;
    engine::GameAnalyticsClient* ga = gameClient();
    // Group 0 counts as no group, so no dimensions are set for it.
    if (!ga || !a || a->userGroup == 0) return;
    ga->setCustomDimensions(std::to_string(a->userGroup), std::to_string(a->userSegment), a->rank);
}

void AnalyticsManager::init() {
    State& s = state();
    // The attributes loaded next must be in place before applyCustomDimensions, which reads them.
    s.experiments = s.given ? *s.given : builtInExperiments();
    loadUserAttributes();
    if (engine::GameAnalyticsClient* ga = gameClient()) {
        ga->initialize(settings::ANALYTICS_SECRET_KEY, settings::ANALYTICS_GAME_KEY, Constants::BUILD_VERSION);
        s.gameInitialised = true;
        applyCustomDimensions();
    }
    if (engine::WebAnalyticsClient* web = webClient()) {
        web->create(settings::ANALYTICS_TRACKING_ID);
        // Must be set before the launch event, since trackEvent drops events while it is false.
        // The launch (62) is reported ahead of a first run (93) that was held back.
        s.initialised = true;
        trackEvent(62);
        if (s.firstRunPending) {
            s.firstRunPending = false;
            trackEvent(93);
        }
    }
}

bool AnalyticsManager::isUserInExperiment(int id) {
    const State& s = state();
    // A player without attributes or with a group of 0 or less is in no experiment, whatever the
    // status says.
    if (!s.attributes || s.experiments.empty() || s.attributes->userGroup <= 0) return false;
    auto it = s.experiments.find(id);
    if (it == s.experiments.end()) return false;
    const Experiment& e = it->second;
    if (e.status == "test" || e.status == "success") return true;
    if (e.status == "failed" || e.status == "inactive") return false;
    // ISO dates compare as text; "strictly between" the two days.
    std::string now = today();
    int g = s.attributes->userGroup;
    // The group range includes its start and excludes its end: for 50 to 100, group 50 is in and
    // 100 is out. With dates 2016-02-01 and 2016-03-01, the days that count are February 2 to 29.
    return now > e.startDate && now < e.endDate && e.userGroupStart <= g && g < e.userGroupEnd;
}

// Sends one event to both clients, each through its own switch, so a new number needs a case in
// each switch that should report it. `score` reaches only the game client; the custom map goes
// only to the web client.
void AnalyticsManager::trackEvent(int aid, int dataInt, std::optional<std::string> dataVar, int score) {
    State& s = state();
    if (!s.initialised) {
        // The first run is detected while the player data is built, before init.
        if (aid == 93) s.firstRunPending = true;
        return;
    }
    const std::string name = eventName(aid);
    const std::string var = dataVar.value_or("");
    engine::CustomMap custom = {
        {"&cm1", std::to_string(aid)},        {"td-gameid", std::to_string(Constants::TD_GAMEID)},
        {"td-gamename", Constants::TD_GAMENAME}, {"action", name},
        {"aid", std::to_string(aid)},         {"data-int", std::to_string(dataInt)},
        {"data-var", var},
    };

    if (engine::GameAnalyticsClient* ga = gameClient()) {
        bool sent = true;
        switch (aid) {
            case 62:
            case 63:
            case 66:
            case 67:
            case 93: ga->designEvent(name, bank()); break;
            case 64: {
                auto [world, level] = progressionOf(var);
                ga->progressionEvent("Start", world, level, std::nullopt);
                break;
            }
            case 65: {
                auto [world, level] = progressionOf(var);
                ga->progressionEvent("Fail", world, level, score);
                ga->resourceEvent("Source", "pips", "level", var, score);
                break;
            }
            case 86: {
                auto [world, level] = progressionOf(var);
                ga->progressionEvent("Complete", world, level, score);
                break;
            }
            case 88:
                ga->resourceEvent("Source", "pips", "achievement", var, dataInt);
                // An achievement with "rank" in its name may have changed the player's title, so
                // the attributes are read again and the dimensions set anew for later events.
                if (var.find("rank") != std::string::npos && s.attributes && s.attributes->userGroup != 0) {
                    loadUserAttributes();
                    applyCustomDimensions();
                }
                break;
            case 89: ga->designEvent(name + ":" + var, 1); break;
            case 90: {
                std::string item = withoutBuyPrefix(var);
                // The price list knows this item as "addtiles", while the event keeps "addlayer":
                // "buy-addlayer" is priced as the first and reported as the second.
                std::string boost = item == "addlayer" ? "addtiles" : item;
                // The cost is -1 without player data. The design event below then carries 0
                // instead of dataInt, as it does for a cost of 0.
                int cost = Common::Data ? Common::Data->getCoinPowerUpCost(boost, dataInt) : -1;
                ga->resourceEvent("Sink", "pips", "powerups", item, cost);
                ga->designEvent(name, cost > 0 ? dataInt : 0);
                break;
            }
            case 92: {
                // The literal equals AdManager::REWARD_CONTINUE and must change with it, or
                // continue videos are reported as plain "reward".
                std::string kind = var == "tandemic.quiblo.reward.continue" ? "rewardVideo" : "reward";
                ga->designEvent(name + ":" + kind + ":" + var, 0);
                break;
            }
            default: sent = false; break;
        }
        // Flushes only when a case matched, so unreported numbers cause no sending.
        if (sent) ga->flush();
    }

    if (engine::WebAnalyticsClient* web = webClient()) {
        bool sent = true;
        switch (aid) {
            case 62: web->screenView(name, custom); break;
            case 64:
                // A level start also counts as a screen, "level-3-7" for label "3-7". trackScreen
                // reports that to the game client too, on top of the progression event above.
                trackScreen("level-" + var, "");
                web->event("game", name, var, dataInt, custom);
                break;
            case 63:
            case 65:
            case 66:
            case 67:
            case 86:
            case 88:
            case 89:
            case 90: web->event("game", name, var, dataInt, custom); break;
            case 92: web->event("inapp", name, var, dataInt, custom); break;
            default: sent = false; break;
        }
        if (sent) web->dispatch();
    }
}

void AnalyticsManager::trackScreen(const std::string& name, const std::string& value) {
    // The game client has its own flag here, so screens reach it even when the web client is
    // unsupported and `initialised` stays false. It receives the bank as the value; `value` goes
    // to the web client alone.
    engine::GameAnalyticsClient* ga = state().gameInitialised ? gameClient() : nullptr;
    if (ga) ga->designEvent("screen:" + name, bank());
    if (!state().initialised) return;
    if (engine::WebAnalyticsClient* web = webClient()) {
        web->screenView(name, {{"td-gameid", std::to_string(Constants::TD_GAMEID)},
                               {"td-gamename", Constants::TD_GAMENAME},
                               {"action", "screen"},
                               {"data", value}});
        web->dispatch();
    }
}

void AnalyticsManager::startSession() {
    if (!state().initialised) return;
    if (engine::WebAnalyticsClient* web = webClient()) web->screenView("app-start", {});
}

// Closes the session on both clients, whereas startSession reports to the web client alone. Does
// nothing before init() has set up the web client.
void AnalyticsManager::endSession() {
    if (!state().initialised) return;
    if (engine::WebAnalyticsClient* web = webClient()) web->screenView("app-stop", {});
    if (engine::GameAnalyticsClient* ga = gameClient()) ga->endSession();
}

}  // namespace quiblo
