// Daily reminder notifications.
#include "game/manager/NotificationManager.h"

#include "engine/core/Log.h"
#include "engine/notifications/NotificationService.h"
#include "engine/services/Services.h"
#include "game/Common.h"
#include "game/data/GameData.h"

#include <algorithm>
#include <cmath>

namespace quiblo {
namespace {

// Builds the daily streak reminder, schedules it, and keeps two permission flags in the player
// data in step with the platform's answer. At start-up the service is initialized, the category
// with its two buttons is registered, and the permission check either records a known answer or
// asks for one and runs again from the listener. Scheduling picks a random header, joins its
// opening to a text chosen by the streak count, and passes both on with the category registered at
// start-up. The service and the player data are fetched again on each use, and a null one ends the
// call early.
struct Header {
    const char* title;
    const char* opening;
};

// The clamps in reminderTitle and reminderBody and the factor 4 in scheduleDailyReminder repeat
// this length, so another header means changing them too.
constexpr Header kHeaders[4] = {
    {"Tap? Tap? *tear*", "Your tiles miss you! "},
    {"How YOU doin'?", ""},
    {"Is your name BUDWEISER?", "'Cause your taps are REDIC! "},
    {"Feeling spicy?", "'Cause your TAP-AS are EN FUEGO! "},
};

// Longer bodies get the platform's expanded text style.
constexpr size_t kPlainBodyLimit = 40;

engine::NotificationService* service() {
    return engine::services().notifications();
}

// Needs c <= target, because the subtraction is unsigned and would wrap to a huge number. With c =
// 3 and target 5 the text says "2 more to earn 5,000".
std::string countdown(unsigned c, unsigned target, const char* prize) {
    return std::to_string(c) + " DAYS IN A ROW! " + std::to_string(target - c) + " more to earn " + prize +
           " Bonus PIPs!";
}

}  // namespace

// Each upper bound is one below the target passed on, so at least one day is left to count: 9
// gives "1 more to earn 10,000", while 10 moves on to "10 more to earn 100,000".
std::string NotificationManager::streakText(unsigned c) {
    if (c <= 1) return "Play today to earn 1,000 Bonus PIPs!";
    if (c == 2) return "2 DAYS IN A ROW! Play today to earn 2,000 Bonus PIPs!";
    if (c <= 4) return countdown(c, 5, "5,000");
    if (c <= 9) return countdown(c, 10, "10,000");
    if (c <= 19) return countdown(c, 20, "100,000");
    if (c <= 29) return countdown(c, 30, "1,000,000");
    return std::to_string(c) + " DAYS IN A ROW! INCREDIBLE! KEEP IT GOING!! (Earn 1M Bonus PIPs for every extra 30 days.)";
}

std::string NotificationManager::reminderTitle(int headerIndex) {
    return kHeaders[std::clamp(headerIndex, 0, 3)].title;
}

std::string NotificationManager::reminderBody(int headerIndex, unsigned streak) {
    // Nothing is put between the two parts, so a non-empty opening has to end with its own space.
    return std::string(kHeaders[std::clamp(headerIndex, 0, 3)].opening) + streakText(streak);
}

void NotificationManager::init() {
    engine::NotificationService* s = service();
    if (!s) return;
    s->initialize();
    // An unsupported platform stops here, with no permission request and the saved flags
    // untouched.
    if (!s->isSupported()) return;
    engine::NotificationCategory category;
    category.id = CAT_REMINDER_DAILY;
    category.actions.push_back({DELETE_ID, "Dismiss", "ic_action_content_clear", true, false});
    category.actions.push_back({ACCEPT_ID, "Open", "ic_action_action_launch", false, true});
    s->registerCategory(category);
    checkPermission();
}

void NotificationManager::checkPermission() {
    engine::NotificationService* s = service();
    GameData* data = Common::Data.get();
    if (!s || !data) return;
    switch (s->permission()) {
        case engine::NotificationPermission::Authorized:
            // Saves only if a flag differs from the answer, so a repeated check writes nothing.
            if (!(data->NotificationsEnabled && data->NotificationsRequested)) {
                data->NotificationsEnabled = true;
                data->NotificationsRequested = true;
                data->savePlayerData();
            }
            // The game never acts on a notification; choosing "Open" just launches it.
            s->setEventListener([](const std::string& event, const std::string& detail) {
                engine::log("notification " + event + (detail.empty() ? "" : ": " + detail));
            });
            s->registerForNotifications();
            break;
        case engine::NotificationPermission::NotDetermined:
            // Set before the request goes out, so that even an immediate answer finds its
            // listener.
            s->setPermissionListener([] {
                // The flags are saved whenever they change, also when the
                // check that follows finds nothing more to change (a refusal).
                GameData* d = Common::Data.get();
                if (d && !d->NotificationsRequested) {
                    d->NotificationsRequested = true;
                    d->savePlayerData();
                }
                checkPermission();
            });
            s->requestPermission();
            break;
        case engine::NotificationPermission::Denied:
            if (data->NotificationsEnabled || !data->NotificationsRequested) {
                data->NotificationsRequested = true;
                data->NotificationsEnabled = false;
                data->savePlayerData();
            }
            break;
    }
}

void NotificationManager::showNotification(int id, const std::string& title, const std::string& body,
                                           const nlohmann::json& data, int delay) {
    engine::NotificationService* s = service();
    if (!s || !s->isSupported()) return;
    engine::LocalNotification n;
    n.id = id;
    n.title = title;
    n.body = body;
    n.color = "#777777";
    n.largeIcon = "system/not-largeicon-quiblo-512.png";
    n.smallIcon = "ic_stat_quiblo_icon";
    n.delaySeconds = delay > 0 ? delay : 0;
    n.category = CAT_REMINDER_DAILY;
    n.payload = data.dump();
    // The size counts bytes. The 36-byte text for a first day stays plain on its own, but the
    // first header's 21-byte opening makes it 57 and expands it.
    n.expandedText = body.size() > kPlainBodyLimit;
    s->schedule(n);
}

void NotificationManager::scheduleDailyReminder() {
    GameData* data = Common::Data.get();
    if (!data) return;
    double r = engine::services().random().next();
    // For r = 0.6 the product 2.4 gives header 2; the clamp covers an r of exactly 1, which would
    // give 4.
    int header = std::clamp(static_cast<int>(std::floor(r * 4)), 0, 3);
    // The streak is read now, so the text shows the count at scheduling time, not at delivery.
    showNotification(ID_REMINDER_DAILY, reminderTitle(header), reminderBody(header, data->GameLaunchDailyCount),
                     nlohmann::json::object(), DAILY_DELAY_SECONDS);
}

}  // namespace quiblo
