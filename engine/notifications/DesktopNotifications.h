// Local notifications on the desktop: the permission answer and the pending
// schedule live in a store record so they survive restarts; a notification
// that falls due while the game runs is shown through the desktop's
// notification daemon (notify-send, never waited for) where one runs.
#pragma once

#include "engine/notifications/NotificationService.h"
#include "engine/notifications/NotifySend.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class KeyValueStore;
class Clock;

class DesktopNotifications final : public NotificationService {
public:
    // Asks the player whether reminders are welcome and hands the answer
    // (true = allow) to the callback, at once or later.
    using AskPlayer = std::function<void(std::function<void(bool)>)>;
    // Puts a due notification in front of the player; without one, notify-send.
    using Presenter = std::function<void(const LocalNotification&)>;

    static inline const std::string RECORD = "notifications";

    DesktopNotifications(KeyValueStore& store, Clock& clock, AskPlayer ask, Presenter present = {});

    bool isSupported() const override { return true; }
    void initialize() override;
    void registerCategory(const NotificationCategory& category) override;
    NotificationPermission permission() const override { return permission_; }
    void requestPermission() override;
    void setPermissionListener(std::function<void()> onChanged) override { onPermission_ = std::move(onChanged); }
    void setEventListener(std::function<void(const std::string&, const std::string&)> onEvent) override {
        onEvent_ = std::move(onEvent);
    }
    void registerForNotifications() override {}
    void schedule(const LocalNotification& notification) override;

    // Shows and forgets every notification due by the clock's local time.
    void update() override;

    // Pending notifications by id, with their due time (ms since the epoch).
    struct Pending {
        LocalNotification notification;
        int64_t dueEpochMillis = 0;
    };
    const std::map<int, Pending>& pending() const { return pending_; }

private:
    void load();
    void save();

    KeyValueStore& store_;
    Clock& clock_;
    AskPlayer ask_;
    Presenter present_;
    std::unique_ptr<NotifySend> notifySend_;  // the default presenter's programs
    NotificationPermission permission_ = NotificationPermission::NotDetermined;
    std::map<int, Pending> pending_;
    std::map<std::string, NotificationCategory> categories_;
    std::function<void()> onPermission_;
    std::function<void(const std::string&, const std::string&)> onEvent_;
    bool loaded_ = false;
};

}  // namespace engine
