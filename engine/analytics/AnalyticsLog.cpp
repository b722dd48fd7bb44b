// Appends analytics calls to a local JSON-lines log.
#include "engine/analytics/AnalyticsLog.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

using json = nlohmann::json;

AnalyticsLog::AnalyticsLog(std::string path) : path_(std::move(path)) {}

void AnalyticsLog::append(const char* service, json line) {
    if (path_.empty()) return;
    line["service"] = service;
    std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    text.push_back('\n');
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    if (!f) {
        if (!failed_) log("analytics log: cannot open " + path_ + ": " + std::strerror(errno));
        failed_ = true;
        return;
    }
    // One write per line, so a line is never split between two runs.
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok && !failed_) log("analytics log: cannot write " + path_);
    failed_ = !ok;
}

void AnalyticsLog::initialize(const std::string&, const std::string&, const std::string& build) {
    append("game", {{"call", "initialize"}, {"build", build}});
}

void AnalyticsLog::setCustomDimensions(const std::string& d1, const std::string& d2, const std::string& d3) {
    append("game", {{"call", "customDimensions"}, {"custom_01", d1}, {"custom_02", d2}, {"custom_03", d3}});
}

void AnalyticsLog::designEvent(const std::string& eventId, double value) {
    append("game", {{"call", "design"}, {"eventId", eventId}, {"value", value}});
}

void AnalyticsLog::progressionEvent(const std::string& status, const std::string& progression1,
                                    const std::string& progression2, std::optional<int> score) {
    json line = {{"call", "progression"}, {"status", status}, {"progression01", progression1},
                 {"progression02", progression2}};
    if (score) line["score"] = *score;
    append("game", std::move(line));
}

void AnalyticsLog::resourceEvent(const std::string& flow, const std::string& currency, const std::string& itemType,
                                 const std::string& itemId, double amount) {
    append("game", {{"call", "resource"}, {"flow", flow}, {"currency", currency}, {"itemType", itemType},
                    {"itemId", itemId}, {"amount", amount}});
}

void AnalyticsLog::endSession() { append("game", {{"call", "endSession"}}); }

void AnalyticsLog::flush() {}

void AnalyticsLog::create(const std::string&) { append("web", {{"call", "create"}}); }

void AnalyticsLog::screenView(const std::string& name, const CustomMap& custom) {
    append("web", {{"call", "screenView"}, {"name", name}, {"custom", custom}});
}

void AnalyticsLog::event(const std::string& category, const std::string& action, const std::string& label, int value,
                         const CustomMap& custom) {
    append("web", {{"call", "event"}, {"category", category}, {"action", action}, {"label", label},
                   {"value", value}, {"custom", custom}});
}

void AnalyticsLog::social(const std::string& network, const std::string& action, const CustomMap& custom) {
    append("web", {{"call", "social"}, {"network", network}, {"action", action}, {"custom", custom}});
}

void AnalyticsLog::dispatch() {}

}  // namespace engine
