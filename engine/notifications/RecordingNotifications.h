// Test double for local notifications: a scripted permission state and a
// record of every call.
#pragma once

#include "engine/notifications/NotificationService.h"

#include <map>
#include <vector>

namespace engine {

class RecordingNotifications final : public NotificationService {
public:
    bool supported = true;
    NotificationPermission state = NotificationPermission::Authorized;
    // What the player answers when asked (NotDetermined keeps the question open).
    NotificationPermission answer = NotificationPermission::Authorized;

    int initializeCalls = 0;
    int requestCalls = 0;
    int registerCalls = 0;
    std::vector<NotificationCategory> categories;
    std::vector<LocalNotification> scheduled;        // every schedule() call
    std::map<int, LocalNotification> pending;        // by id, replaced like the platform does
    std::function<void()> permissionListener;
    std::function<void(const std::string&, const std::string&)> eventListener;

    bool isSupported() const override { return supported; }
    void initialize() override { ++initializeCalls; }
    void registerCategory(const NotificationCategory& category) override { categories.push_back(category); }
    NotificationPermission permission() const override { return state; }
    void requestPermission() override {
        ++requestCalls;
        if (answer == NotificationPermission::NotDetermined) return;
        state = answer;
        if (permissionListener) permissionListener();
    }
    void setPermissionListener(std::function<void()> onChanged) override { permissionListener = std::move(onChanged); }
    void setEventListener(std::function<void(const std::string&, const std::string&)> onEvent) override {
        eventListener = std::move(onEvent);
    }
    void registerForNotifications() override { ++registerCalls; }
    void schedule(const LocalNotification& notification) override {
        scheduled.push_back(notification);
        pending[notification.id] = notification;
    }
};

}  // namespace engine
