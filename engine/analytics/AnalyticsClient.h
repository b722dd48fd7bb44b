// The two analytics back ends the game reports to, as the game sees them: a
// game-analytics client (design, progression and resource events, sessions)
// and a web-analytics client (screen views, events, social interactions).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

class GameAnalyticsClient {
public:
    virtual ~GameAnalyticsClient() = default;
    // Keys are handed over here and must never be logged or stored.
    virtual void initialize(const std::string& secretKey, const std::string& gameKey, const std::string& build) = 0;
    virtual void setCustomDimensions(const std::string& d1, const std::string& d2, const std::string& d3) = 0;
    virtual void designEvent(const std::string& eventId, double value) = 0;
    // status "Start", "Complete" or "Fail"; score only for Complete and Fail.
    virtual void progressionEvent(const std::string& status, const std::string& progression1,
                                  const std::string& progression2, std::optional<int> score) = 0;
    // flow "Source" or "Sink".
    virtual void resourceEvent(const std::string& flow, const std::string& currency, const std::string& itemType,
                               const std::string& itemId, double amount) = 0;
    virtual void endSession() = 0;
    // Sends whatever is queued now.
    virtual void flush() = 0;
};

using CustomMap = std::map<std::string, std::string>;

class WebAnalyticsClient {
public:
    virtual ~WebAnalyticsClient() = default;
    virtual bool isSupported() const = 0;
    virtual void create(const std::string& trackingId) = 0;
    virtual void screenView(const std::string& name, const CustomMap& custom) = 0;
    virtual void event(const std::string& category, const std::string& action, const std::string& label, int value,
                       const CustomMap& custom) = 0;
    virtual void social(const std::string& network, const std::string& action, const CustomMap& custom) = 0;
    virtual void dispatch() = 0;
};

}  // namespace engine
