// notify-send for desktop reminders: started and left to run, with the texts after "--".
#include "engine/notifications/NotifySend.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace engine {
namespace {

using testing::TempDir;

TEST(NotifySend, TextsComeAfterTheEndOfOptionsSoADashIsShownAsIs) {
    LocalNotification n;
    n.title = "--help";
    n.body = "-u critical";
    EXPECT_EQ(NotifySend::arguments("notify-send", n),
              (std::vector<std::string>{"notify-send", "--app-name=Quiblo", "--", "--help", "-u critical"}));
}

TEST(NotifySend, ShowReturnsWhileTheProgramStillRuns) {
    TempDir dir;
    const std::string gate = dir.sub("gate");
    const std::string seen = dir.sub("arguments");
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    // A stand-in that notes its arguments, then waits until the test lets it go.
    const std::string program = dir.sub("fake-notify-send");
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << seen << "'\nread line < '" << gate << "'\n";
    ASSERT_EQ(chmod(program.c_str(), 0700), 0);

    NotifySend send(program);
    // Should show() wait for the program, this lets it go after a while so the test ends (and fails).
    std::mutex m;
    std::condition_variable cv;
    bool returned = false;
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        cv.wait_for(lock, std::chrono::seconds(20), [&] { return returned; });
        lock.unlock();
        std::ofstream(gate) << "go\n";
    });
    LocalNotification n;
    n.title = "-Tap? Tap?";
    n.body = "Your tiles miss you!";
    ASSERT_TRUE(send.show(n));
    ASSERT_EQ(send.running().size(), 1u);
    const int pid = send.running()[0];
    EXPECT_EQ(send.reap(), 1) << "still waiting at its gate: show() did not wait for it";
    {
        std::lock_guard lock(m);
        returned = true;
    }
    cv.notify_all();
    watchdog.join();
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(send.reap(), 0);
    std::ifstream in(seen);
    std::stringstream args;
    args << in.rdbuf();
    EXPECT_EQ(args.str(), "--app-name=Quiblo\n--\n-Tap? Tap?\nYour tiles miss you!\n");
}

TEST(NotifySend, AProgramThatIsNotThereIsAFalseNotAStall) {
    NotifySend send("/nonexistent/notify-send");
    EXPECT_FALSE(send.show({}));
    EXPECT_TRUE(send.running().empty());
}

}  // namespace
}  // namespace engine
