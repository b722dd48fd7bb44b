// Shows a notification through the desktop's notification daemon with notify-send, never waiting for it.
#pragma once

#include "engine/notifications/NotificationService.h"

#include <string>
#include <vector>

namespace engine {

// The program is started without a shell and left to run: a notification
// daemon that is slow to answer never holds up a frame. Finished programs are
// collected by reap() (the owner calls it now and then) and by the destructor;
// any still running when this goes are left to the system.
class NotifySend {
public:
    explicit NotifySend(std::string program = "notify-send");
    ~NotifySend();
    NotifySend(const NotifySend&) = delete;
    NotifySend& operator=(const NotifySend&) = delete;

    // False when the program could not be started.
    bool show(const LocalNotification& notification);
    // Collects the programs that have ended; answers how many still run.
    int reap();
    // The process ids started and not collected yet.
    const std::vector<int>& running() const { return running_; }

    // The command line: the texts come after "--", so a title that starts with
    // a dash is shown, never read as an option.
    static std::vector<std::string> arguments(const std::string& program, const LocalNotification& notification);

private:
    std::string program_;
    std::vector<int> running_;
};

}  // namespace engine
