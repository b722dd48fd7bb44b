// Test double for both analytics back ends: keeps every call as a JSON object.
#pragma once

#include "engine/analytics/AnalyticsClient.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {

// Each reporting method builds one JSON object, tagged with its service and call name, and pushes
// it onto the public calls vector at once, on the calling thread. Tests then read that vector
// directly or filter it through callsOf(). There is no lock, buffer or file behind it, so a call
// is visible as soon as it returns, and use from several threads needs outside synchronisation.
class RecordingAnalytics final : public GameAnalyticsClient, public WebAnalyticsClient {
public:
    // Every call in order; each has "service" ("game" or "web") and "call".
    std::vector<nlohmann::json> calls;
    // A test sets this to choose what isSupported() answers. It gates nothing here: web calls are
    // recorded even when it is false.
    bool supported = true;

    // Returns copies in the order the calls were made, or an empty vector when none match. After
    // design, flush, design, asking for "game" and "design" gives the two design objects.
    std::vector<nlohmann::json> callsOf(const std::string& service, const std::string& call) const {
        std::vector<nlohmann::json> out;
        // The const operator[] requires the key to exist, so an object a test pushes by hand needs
        // both "service" and "call".
        for (const auto& c : calls)
            if (c["service"] == service && c["call"] == call) out.push_back(c);
        return out;
    }

    void initialize(const std::string& secretKey, const std::string& gameKey, const std::string& build) override {
        // Tests may check the keys were handed over; the desktop log never writes them.
        calls.push_back({{"service", "game"}, {"call", "initialize"}, {"secretKey", secretKey},
                         {"gameKey", gameKey}, {"build", build}});
    }
    void setCustomDimensions(const std::string& d1, const std::string& d2, const std::string& d3) override {
        calls.push_back({{"service", "game"}, {"call", "customDimensions"}, {"custom_01", d1}, {"custom_02", d2},
                         {"custom_03", d3}});
    }
    void designEvent(const std::string& eventId, double value) override {
        calls.push_back({{"service", "game"}, {"call", "design"}, {"eventId", eventId}, {"value", value}});
    }
    void progressionEvent(const std::string& status, const std::string& p1, const std::string& p2,
                          std::optional<int> score) override {
        nlohmann::json c = {{"service", "game"}, {"call", "progression"}, {"status", status},
                            {"progression01", p1}, {"progression02", p2}};
        // The key is added only when a score was passed, so a test can tell a missing score from
        // 0.
        if (score) c["score"] = *score;
        calls.push_back(std::move(c));
    }
    void resourceEvent(const std::string& flow, const std::string& currency, const std::string& itemType,
                       const std::string& itemId, double amount) override {
        calls.push_back({{"service", "game"}, {"call", "resource"}, {"flow", flow}, {"currency", currency},
                         {"itemType", itemType}, {"itemId", itemId}, {"amount", amount}});
    }
    // Records just this one entry; no "flush" entry follows unless the caller asks for a flush
    // itself.
    void endSession() override { calls.push_back({{"service", "game"}, {"call", "endSession"}}); }
    void flush() override { calls.push_back({{"service", "game"}, {"call", "flush"}}); }

    bool isSupported() const override { return supported; }
    // Unlike the desktop log, the tracking id is kept, so a test can check which one was passed.
    void create(const std::string& trackingId) override {
        calls.push_back({{"service", "web"}, {"call", "create"}, {"trackingId", trackingId}});
    }
    void screenView(const std::string& name, const CustomMap& custom) override {
        calls.push_back({{"service", "web"}, {"call", "screenView"}, {"name", name}, {"custom", custom}});
    }
    void event(const std::string& category, const std::string& action, const std::string& label, int value,
               const CustomMap& custom) override {
        calls.push_back({{"service", "web"}, {"call", "event"}, {"category", category}, {"action", action},
                         {"label", label}, {"value", value}, {"custom", custom}});
    }
    void social(const std::string& network, const std::string& action, const CustomMap& custom) override {
        calls.push_back({{"service", "web"}, {"call", "social"}, {"network", network}, {"action", action},
                         {"custom", custom}});
    }
    // Recorded as its own "web" entry, separate from the "game" entry that flush() makes, so a
    // test can tell which service was told to send.
    void dispatch() override { calls.push_back({{"service", "web"}, {"call", "dispatch"}}); }
};

}  // namespace engine
