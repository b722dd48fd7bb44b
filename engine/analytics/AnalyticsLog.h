// The desktop stand-in for both analytics back ends: every call becomes one
// JSON line appended to a local log, so a player can read exactly what the
// game reports. Keys handed to initialize() are never written.
#pragma once

#include "engine/analytics/AnalyticsClient.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class AnalyticsLog final : public GameAnalyticsClient, public WebAnalyticsClient {
public:
    // `path` is the log file; an empty path keeps nothing (calls are dropped).
    explicit AnalyticsLog(std::string path);

    void initialize(const std::string& secretKey, const std::string& gameKey, const std::string& build) override;
    void setCustomDimensions(const std::string& d1, const std::string& d2, const std::string& d3) override;
    void designEvent(const std::string& eventId, double value) override;
    void progressionEvent(const std::string& status, const std::string& progression1,
                          const std::string& progression2, std::optional<int> score) override;
    void resourceEvent(const std::string& flow, const std::string& currency, const std::string& itemType,
                       const std::string& itemId, double amount) override;
    void endSession() override;
    void flush() override;

    bool isSupported() const override { return true; }
    void create(const std::string& trackingId) override;
    void screenView(const std::string& name, const CustomMap& custom) override;
    void event(const std::string& category, const std::string& action, const std::string& label, int value,
               const CustomMap& custom) override;
    void social(const std::string& network, const std::string& action, const CustomMap& custom) override;
    void dispatch() override;

    const std::string& path() const { return path_; }

private:
    void append(const char* service, nlohmann::json line);

    std::string path_;
    bool failed_ = false;  // logged once, then quiet
};

}  // namespace engine
