// The daily reminder: sets the local-notification service up, keeps the
// player's permission answer in the player data, and schedules one reminder a
// day after every launch (id 100002, so each launch replaces the last one).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace quiblo {

class NotificationManager {
public:
    static inline const std::string CAT_REMINDER_DAILY = "quiblo-notification-category-reminder-daily";
    static inline const std::string DELETE_ID = "quiblo-notification-action-delete";
    static inline const std::string ACCEPT_ID = "quiblo-notification-action-accept";
    static constexpr int ID_REMINDER_DAILY = 100002;
    static constexpr int DAILY_DELAY_SECONDS = 86400;

    // Once at start-up, after the player data exists.
    static void init();
    // Schedules one notification; a delay of 0 or less means at once.
    static void showNotification(int id, const std::string& title, const std::string& body,
                                 const nlohmann::json& data, int delay = -1);
    static void scheduleDailyReminder();

    // The reminder's title and body for header `headerIndex` (0..3) and streak `streak`.
    static std::string reminderTitle(int headerIndex);
    static std::string reminderBody(int headerIndex, unsigned streak);
    static std::string streakText(unsigned streak);

private:
    static void checkPermission();
};

}  // namespace quiblo
