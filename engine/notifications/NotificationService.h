// Local notifications as the game sees them: categories with actions, a
// permission state, and notifications scheduled by id (a new one with the
// same id replaces the pending one).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NotificationPermission { Authorized, NotDetermined, Denied };

struct NotificationAction {
    std::string id;
    std::string title;
    std::string icon;
    bool destructive = false;
    bool launchesApp = false;
};

struct NotificationCategory {
    std::string id;
    std::vector<NotificationAction> actions;
};

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string body;
    std::string color;
    std::string largeIcon;
    std::string smallIcon;
    int delaySeconds = 0;
    std::string category;
    std::string payload;        // JSON text
    bool expandedText = false;  // the long-text style carrying the whole body
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual bool isSupported() const = 0;
    virtual void initialize() = 0;
    virtual void registerCategory(const NotificationCategory& category) = 0;
    virtual NotificationPermission permission() const = 0;
    // Asks the player; the answer arrives through the permission listener.
    virtual void requestPermission() = 0;
    virtual void setPermissionListener(std::function<void()> onChanged) = 0;
    // Errors, received and selected notifications, chosen actions: (event, detail).
    virtual void setEventListener(std::function<void(const std::string&, const std::string&)> onEvent) = 0;
    virtual void registerForNotifications() = 0;
    virtual void schedule(const LocalNotification& notification) = 0;
    // Shows whatever has fallen due; the frame loop calls it now and then.
    // Platforms that deliver notifications themselves have nothing to do.
    virtual void update() {}
};

}  // namespace engine
