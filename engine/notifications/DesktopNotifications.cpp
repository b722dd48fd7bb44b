// Desktop local notifications with a persisted schedule.
#include "engine/notifications/DesktopNotifications.h"

#include "engine/core/Log.h"
#include "engine/clock/Clock.h"
#include "engine/store/KeyValueStore.h"

#include <nlohmann/json.hpp>


namespace engine {
namespace {

using json = nlohmann::json;

// Keeps the permission answer and the pending notifications in memory and mirrors both to one
// store record. The record is read once, by whichever of initialize, requestPermission, schedule
// or update comes first, and is rewritten whole after a change. Scheduling turns a delay into an
// absolute due time; update compares that with the clock, presents what is due if permission was
// given, and forgets it either way.
const char* permissionText(NotificationPermission p) {
    switch (p) {
        case NotificationPermission::Authorized: return "authorized";
        case NotificationPermission::Denied: return "denied";
        case NotificationPermission::NotDetermined: break;
    }
    return "undetermined";
}

NotificationPermission permissionFrom(const json& v) {
    // A missing or non-string value equals neither text, so it reads as not determined.
    if (v == "authorized") return NotificationPermission::Authorized;
    if (v == "denied") return NotificationPermission::Denied;
    return NotificationPermission::NotDetermined;
}

std::string text(const json& v, const char* key) {
    auto it = v.find(key);
    return (it != v.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

}  // namespace

DesktopNotifications::DesktopNotifications(KeyValueStore& store, Clock& clock, AskPlayer ask, Presenter present)
    : store_(store), clock_(clock), ask_(std::move(ask)), present_(std::move(present)) {
    if (!present_) {
        notifySend_ = std::make_unique<NotifySend>();
        // The lambda holds a plain pointer; notifySend_ owns the object and lives as long as this
        // service. It is created only when no presenter was passed in, so elsewhere it must be
        // checked for null.
        present_ = [send = notifySend_.get()](const LocalNotification& n) {
            if (!send->show(n)) log("notification due (no desktop notification service): " + n.title);
        };
    }
}

void DesktopNotifications::initialize() {
    if (!loaded_) load();
}

void DesktopNotifications::load() {
    loaded_ = true;
    std::optional<json> record = store_.load(RECORD);
    if (!record || !record->is_object()) return;
    permission_ = permissionFrom(record->value("permission", json()));
    auto list = record->find("pending");
    if (list == record->end() || !list->is_array()) return;
    for (const json& item : *list) {
        // The type checks come before the get calls below, which throw on a value of the wrong
        // kind.
        if (!item.is_object() || !item.contains("id") || !item["id"].is_number_integer() ||
            !item.contains("due") || !item["due"].is_number()) {
            continue;  // a damaged entry is dropped, the rest kept
        }
        Pending p;
        p.notification.id = item["id"].get<int>();
        p.notification.title = text(item, "title");
        p.notification.body = text(item, "body");
        p.notification.color = text(item, "color");
        p.notification.largeIcon = text(item, "largeIcon");
        p.notification.smallIcon = text(item, "smallIcon");
        p.notification.category = text(item, "category");
        p.notification.payload = text(item, "payload");
        p.notification.expandedText = item.value("expandedText", false);
        p.dueEpochMillis = item["due"].get<int64_t>();
        // If the record lists an id twice, the later entry wins.
        pending_[p.notification.id] = std::move(p);
    }
}

void DesktopNotifications::save() {
    json list = json::array();
    for (const auto& [id, p] : pending_) {
        const LocalNotification& n = p.notification;
        // The delay is not stored: after a restart only the due time counts, and delaySeconds
        // reads 0.
        list.push_back({{"id", id},
                        {"title", n.title},
                        {"body", n.body},
                        {"color", n.color},
                        {"largeIcon", n.largeIcon},
                        {"smallIcon", n.smallIcon},
                        {"category", n.category},
                        {"payload", n.payload},
                        {"expandedText", n.expandedText},
                        {"due", p.dueEpochMillis}});
    }
    StoreResult r = store_.save(RECORD, json{{"permission", permissionText(permission_)}, {"pending", list}});
    if (!r.ok) log("notifications: schedule not saved: " + r.error);
}

void DesktopNotifications::registerCategory(const NotificationCategory& category) {
    // Registering an id again replaces its category. Categories are not part of the saved record.
    categories_[category.id] = category;
}

void DesktopNotifications::requestPermission() {
    // Loading must come first, since the save in the answer rewrites the whole record and would
    // otherwise wipe the stored schedule.
    if (!loaded_) load();
    // The answer may arrive after this method has returned, so it captures the service itself,
    // which must still exist then. The permission is set and saved before the listener runs, so
    // the listener reads the new state.
    auto answer = [this](bool allowed) {
        permission_ = allowed ? NotificationPermission::Authorized : NotificationPermission::Denied;
        save();
        if (onPermission_) onPermission_();
    };
    if (ask_) {
        ask_(answer);
    } else {
        // With nobody to ask, the answer is a refusal.
        answer(false);
    }
}

void DesktopNotifications::schedule(const LocalNotification& notification) {
    if (!loaded_) load();
    Pending p;
    p.notification = notification;
    // The delay is widened to 64 bits before multiplying: 3,000,000 seconds is 3,000,000,000 ms,
    // too large for a 32-bit int.
    p.dueEpochMillis = clock_.localNow().epochMillis + int64_t{notification.delaySeconds} * 1000;
    // Same id: the new one replaces the one still pending.
    pending_[notification.id] = std::move(p);
    save();
}

void DesktopNotifications::update() {
    if (!loaded_) load();
    if (notifySend_) notifySend_->reap();
    int64_t now = clock_.localNow().epochMillis;
    bool changed = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.dueEpochMillis > now) {
            ++it;
            continue;
        }
        if (permission_ == NotificationPermission::Authorized) {
            present_(it->second.notification);
            if (onEvent_) onEvent_("received", std::to_string(it->first));
        }
        // Without permission a due notification is dropped unseen, so granting it later does not
        // bring up old ones.
        it = pending_.erase(it);
        changed = true;
    }
    // One save covers the whole pass, and a pass with nothing due writes nothing.
    if (changed) save();
}

}  // namespace engine
