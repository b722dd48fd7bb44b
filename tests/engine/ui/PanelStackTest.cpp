// The panel stack: one panel per type, overlays that follow the screen, modal touches, the alert queue, closing from inside.
#include "engine/app/DeletionQueue.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/OwnerScope.h"
#include "engine/core/Log.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/http/FakeHttpClient.h"
#include "engine/input/TouchEvent.h"
#include "engine/services/Services.h"
#include "engine/ui/PanelStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Container;
using engine::DisplayObject;
using engine::PanelFamily;
using engine::PanelStack;
using engine::Quad;
using engine::TouchEvent;
using engine::TouchPhase;

// A 200 x 100 panel whose destruction is written into `gone`.
std::unique_ptr<DisplayObject> panel(std::vector<std::string>& gone, const std::string& name) {
    auto p = std::make_unique<Quad>(200, 100);
    p->name = name;
    // The listener holds `gone` by reference and the name by copy, so the vector must outlive the
    // panel while the caller's string need not.
    p->addDestroyListener([&gone, name](DisplayObject&) { gone.push_back(name); });
    return p;
}

// A stage 960 x 640: a board quad covering it, then the menu root, then the alert root.
class PanelStackTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so `deletions` exists before `stack` is given it,
    // and is destroyed after it.
    PanelStackTest() : stage(960, 640), board(960, 640), stack(deletions, {0, 0, 960, 640}) {
        // Later children lie above earlier ones, so the order of these three calls puts alerts
        // over menus and menus over the board. The touch test depends on it.
        stage.addChild(board);
        stage.addChild(stack.menuRoot());
        stage.addChild(stack.alertRoot());
    }

    // Running the factory writes to `made`, and destroying its panel writes to `gone`, so a test
    // can tell an alert that is only waiting from one that was built. The name is copied because a
    // waiting factory runs long after this call has returned.
    PanelStack::Factory alertMaker(const std::string& name) {
        return [this, name] {
            made.push_back(name);
            return panel(gone, name);
        };
    }
    // Names from the bottom up. The expected lists start with "overlay" because the overlay is
    // itself a child of the root, below the panels.
    std::vector<std::string> alertRootNames() {
        std::vector<std::string> out;
        for (int i = 0; i < stack.alertRoot().numChildren(); ++i) out.push_back(stack.alertRoot().getChildAt(i)->name);
        return out;
    }

    // First, so that they outlive the panels whose destruction they record.
    std::vector<std::string> gone;
    std::vector<std::string> made;
    engine::Stage stage;
    Quad board;
    engine::DeletionQueue deletions;
    PanelStack stack;
};

TEST_F(PanelStackTest, MenuOpensAboveItsOverlayAndClosesIntoTheDeletionQueue) {
    EXPECT_FALSE(stack.isMenuActive());
    EXPECT_FALSE(stack.overlay(PanelFamily::Menu).visible());
    // The stack takes ownership, but the reference stays good after hideMenu, until the deletion
    // queue drains.
    DisplayObject& shown = stack.showMenu("start", panel(gone, "start"));
    EXPECT_EQ(shown.parent(), &stack.menuRoot());
    // The overlay has to be the lower child: above the panel it would take the touches meant for
    // the panel.
    EXPECT_EQ(stack.menuRoot().getChildAt(0), &stack.overlay(PanelFamily::Menu));
    EXPECT_EQ(stack.menuRoot().getChildAt(1), &shown);
    EXPECT_TRUE(stack.isMenuActive());
    EXPECT_FALSE(stack.isAlertActive());
    EXPECT_TRUE(stack.overlay(PanelFamily::Menu).visible());
    EXPECT_FALSE(stack.overlay(PanelFamily::Alert).visible());
    EXPECT_EQ(stack.find("start"), &shown);
    // isAlert tells the family of an open type, so a type that is open as a menu answers false.
    EXPECT_FALSE(stack.isAlert("start"));

    EXPECT_TRUE(stack.hideMenu("start"));
    EXPECT_EQ(stack.menuRoot().numChildren(), 1);  // off the screen at once
    EXPECT_FALSE(stack.isMenuActive());
    EXPECT_FALSE(stack.overlay(PanelFamily::Menu).visible());
    EXPECT_EQ(stack.find("start"), nullptr);
    EXPECT_TRUE(gone.empty());  // deleted only when the queue drains
    deletions.drain();
    EXPECT_EQ(gone, (std::vector<std::string>{"start"}));
}

TEST_F(PanelStackTest, OnePanelPerTypeAndFlagsFollowTheScreen) {
    DisplayObject& first = stack.showMenu("paused", panel(gone, "paused-1"));
    // Showing a type that is already open replaces its panel. The old one is detached and queued,
    // not deleted on the spot, which is why `first` can still be read below before the drain.
    DisplayObject& second = stack.showMenu("paused", panel(gone, "paused-2"));
    EXPECT_EQ(stack.find("paused"), &second);
    EXPECT_EQ(first.parent(), nullptr);
    deletions.drain();
    EXPECT_EQ(gone, (std::vector<std::string>{"paused-1"}));

    // Two menus open: closing one leaves the other, the flag and the overlay.
    stack.showMenu("continue", panel(gone, "continue"));
    // The flag and the overlay depend on whether any menu is still open, not on the last call
    // made, so they change only when "paused" closes too.
    stack.hideMenu("continue");
    EXPECT_TRUE(stack.isMenuActive());
    EXPECT_TRUE(stack.overlay(PanelFamily::Menu).visible());
    stack.hideMenu("paused");
    EXPECT_FALSE(stack.isMenuActive());
}

TEST_F(PanelStackTest, ClosingATypeThatIsNotOpenLogsAndLeavesTheScreenConsistent) {
    struct Case {
        const char* what;
        // The three closing methods share this signature, so one loop can run them all through a
        // member pointer.
        bool (PanelStack::*close)(const std::string&);
        const char* line;
    };
    const Case cases[] = {
        {"hideMenu", &PanelStack::hideMenu, "menu not found"},
        {"hideAlert", &PanelStack::hideAlert, "alert not found"},
        {"hideAlertQueued", &PanelStack::hideAlertQueued, "alert not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the text compared below holds only the line from this
        // one call. The exact match also rules out a second line.
        engine::LogCapture log;
        // The inner parentheses are needed because a call binds tighter than `.*`.
        EXPECT_FALSE((stack.*c.close)("nothing-here"));
        EXPECT_EQ(log.text(), std::string(c.line) + "\n");
        EXPECT_FALSE(stack.isMenuActive());
        EXPECT_FALSE(stack.isAlertActive());
        EXPECT_FALSE(stack.overlay(PanelFamily::Menu).visible());
        EXPECT_FALSE(stack.overlay(PanelFamily::Alert).visible());
    }
}

TEST_F(PanelStackTest, AlertRaisedWhileOneIsOnScreenWaitsAndShowsInTheClosingCall) {
    // The screen is empty, so this factory runs at once. The next two find an alert open and are
    // kept as factories.
    stack.showAlert("gamemode-restrained-detected", alertMaker("restrained"));
    stack.showAlert("achievement", alertMaker("achievement"));
    stack.showAlert("ok", alertMaker("ok"));
    EXPECT_EQ(made, (std::vector<std::string>{"restrained"}));  // the others are not even built
    // The queue lists types, while `made` and the root list the names given to the panels: here
    // the type "gamemode-restrained-detected" has a panel named "restrained".
    EXPECT_EQ(stack.queuedAlerts(), (std::vector<std::string>{"achievement", "ok"}));
    EXPECT_EQ(alertRootNames(), (std::vector<std::string>{"overlay", "restrained"}));

    // Takes exactly one alert from the front of the queue: "achievement" goes up and "ok" keeps
    // waiting.
    stack.hideAlert("gamemode-restrained-detected");
    // No frame in between: the next one is already up.
    EXPECT_EQ(alertRootNames(), (std::vector<std::string>{"overlay", "achievement"}));
    EXPECT_TRUE(stack.isAlertActive());
    EXPECT_TRUE(stack.isAlert("achievement"));
    EXPECT_EQ(stack.queuedAlerts(), (std::vector<std::string>{"ok"}));

    // hideAlertQueued closes without taking the next.
    stack.hideAlertQueued("achievement");
    // An empty screen does not start the queue by itself; "ok" waits until a hideAlert call takes
    // it.
    EXPECT_FALSE(stack.isAlertActive());
    EXPECT_EQ(stack.queuedAlerts(), (std::vector<std::string>{"ok"}));
    stack.hideAlert("achievement");  // not open: logged, and the queue moves on
    EXPECT_TRUE(stack.isOpen("ok"));
    // The factories ran in the order the alerts were raised, each of them once.
    EXPECT_EQ(made, (std::vector<std::string>{"restrained", "achievement", "ok"}));
}

TEST_F(PanelStackTest, HideAllAlertsClosesOnlyAlertsAndLeavesTheQueue) {
    stack.showMenu("paused", panel(gone, "paused"));
    stack.showAlert("quit-confirm", alertMaker("quit"));
    // This call takes a finished panel, not a factory, so two alerts can be open together. A later
    // showAlert still has to wait behind them.
    stack.showAlertQueued("tutorial", panel(gone, "tutorial"));  // at once, beside the first
    stack.showAlert("achievement", alertMaker("achievement"));
    EXPECT_EQ(alertRootNames(), (std::vector<std::string>{"overlay", "quit", "tutorial"}));

    // Unlike hideAlert, this does not take the next alert, so "achievement" is still waiting and
    // still not built.
    stack.hideAllAlerts();
    EXPECT_FALSE(stack.isAlertActive());
    EXPECT_FALSE(stack.overlay(PanelFamily::Alert).visible());
    EXPECT_TRUE(stack.isMenuActive());
    EXPECT_EQ(stack.queuedAlerts(), (std::vector<std::string>{"achievement"}));
    EXPECT_FALSE(stack.isOpen("achievement"));
    deletions.drain();
    // The two are "quit" and "tutorial". The menu is still open, and "achievement" has no panel to
    // destroy.
    EXPECT_EQ(gone.size(), 2u);

    // With nothing on screen a new alert shows at once, queue or not.
    stack.showAlert("ok", alertMaker("ok"));
    EXPECT_TRUE(stack.isOpen("ok"));
    EXPECT_EQ(stack.queuedAlerts(), (std::vector<std::string>{"achievement"}));
}

TEST_F(PanelStackTest, AQueuedAlertThatBuildsNothingDoesNotHoldUpTheNext) {
    stack.showAlert("first", alertMaker("first"));
    // A factory runs only when its turn comes and may then return null. The closing call has to go
    // on to the one after it, or "next" would stay in the queue with nothing on screen left to
    // close.
    stack.showAlert("stale", [] { return std::unique_ptr<DisplayObject>(); });
    stack.showAlert("next", alertMaker("next"));
    stack.hideAlert("first");
    EXPECT_TRUE(stack.isOpen("next"));
    EXPECT_FALSE(stack.isOpen("stale"));
    EXPECT_TRUE(stack.queuedAlerts().empty());
}

// Taps through the touch path: the overlay lies over the board and under the
// panel, and the alert family's over the menu family's.
TEST_F(PanelStackTest, ModalOverlayTakesEveryTouchOutsideThePanelsAbove) {
    engine::TouchProcessor touches(&stage);
    std::vector<std::string> heard;
    // Both touches go in before the single advanceTime, and the listeners below react only to the
    // Ended phase, so a tap is heard at most once by each of them.
    auto tap = [&](float x, float y) {
        touches.touchBegin(0, x, y);
        touches.touchEnd(0, x, y);
        touches.advanceTime(0.016);
    };
    board.addTouchListener([&](TouchEvent& e) {
        if (e.getTouch(board, TouchPhase::Ended)) heard.push_back("board");
    });
    // The stage hears what bubbles up from its children, so a tap that gets through is written
    // twice, first by its target and then here. An empty `heard` therefore means that the tap
    // reached neither the target nor the stage.
    stage.addTouchListener([&](TouchEvent& e) {
        if (e.getTouch(stage, TouchPhase::Ended)) heard.push_back("stage");
    });
    DisplayObject& menu = stack.showMenu("pause", panel(gone, "pause"));
    menu.setPosition(380, 270);  // 380..580 x 270..370
    menu.addTouchListener([&](TouchEvent& e) {
        if (e.getTouch(menu, TouchPhase::Ended)) heard.push_back("menu");
    });

    tap(100, 100);  // beside the menu: swallowed
    EXPECT_TRUE(heard.empty());
    // Inside the menu's 380..580 x 270..370, so the overlay below it does not get the touch.
    tap(400, 300);
    EXPECT_EQ(heard, (std::vector<std::string>{"menu", "stage"}));

    heard.clear();
    DisplayObject& alert = stack.showAlertQueued("quit-confirm", panel(gone, "quit"));
    alert.setPosition(380, 100);  // 380..580 x 100..200: the menu is not under it
    tap(400, 300);  // on the menu, under the alert's overlay
    EXPECT_TRUE(heard.empty());

    stack.hideAlert("quit-confirm");
    stack.hideMenu("pause");
    // The same point that was swallowed at the start. With both families closed, their hidden
    // overlays must let the touch through to the board.
    tap(100, 100);
    EXPECT_EQ(heard, (std::vector<std::string>{"board", "stage"}));
}

// A panel with a close button and late work of every kind on its scope.
class ClosablePanel : public Container {
public:
    // The panel keeps references to the stack and the log, so both must outlive it. The children
    // are owned by the panel, which keeps the raw pointers to them valid for as long as it lives.
    ClosablePanel(PanelStack& stack, engine::Juggler& juggler, std::vector<std::string>& log)
        : stack_(stack), scope_(juggler), log_(log) {
        button_ = &addOwnedChild(std::make_unique<Quad>(100, 50));
        button_->addTouchListener([this](TouchEvent& e) {
            if (!e.getTouch(*button_, TouchPhase::Ended)) return;
            // This removes the panel while its own listener is still running. It works because the
            // stack hands the panel to the deletion queue instead of deleting it here.
            stack_.hideMenu("shop");
            // Still alive after closing itself: its own members are safe to touch.
            log_.push_back("closed by " + name);
        });
        // Added after the button, so it covers the button's top left 10 x 10 points. A tap meant
        // for the button has to land outside that corner.
        badge_ = &addOwnedChild(std::make_unique<Quad>(10, 10));
    }

    // Every callback here captures `this`, so one that ran after the panel's deletion would touch
    // freed memory. The class never cancels any of them itself; that is left to the scope.
    void scheduleLateWork() {
        scope_.delayCall(0.5, [this] { log_.push_back("delayed " + name); }).release();
        scope_.addFrameCallback([this](double) { ++frames_; }).release();
        // The tween lasts a full second, so it is still under way when the test closes the panel.
        scope_.tween(*badge_, 1.0, {.onComplete = [this] { log_.push_back("tween " + name); }}).moveTo(50, 0).release();
        // This handle is kept, so that the test can ask for the request's id.
        redeem_ = scope_.post("https://svc/redeem/ID/", {}, "{}",
                              [this](const engine::HttpResponse&) { log_.push_back("answer " + name); });
    }
    engine::RequestId redeemId() const { return redeem_.id(); }

private:
    PanelStack& stack_;
    engine::OwnerScope scope_;
    std::vector<std::string>& log_;
    Quad* button_ = nullptr;
    Quad* badge_ = nullptr;
    engine::RequestHandle redeem_;
    int frames_ = 0;
};

class PanelLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: installNull replaces the services, so the fake client has to be set
        // after it. `http` only points at the client, which the services own.
        engine::Services::installNull();
        http = &engine::services().setHttp(std::make_unique<engine::FakeHttpClient>());
        stage.addChild(stack.menuRoot());
        // Marks the clock phase in the same log the panels write to, so a test can see on which
        // side of it a deletion falls.
        loop.setPhaseObserver([this](engine::FramePhase p) {
            if (p == engine::FramePhase::Clock) log.push_back("clock step");
        });
    }
    void TearDown() override { engine::Services::installNull(); }

    ClosablePanel& openShop() {
        auto p = std::make_unique<ClosablePanel>(stack, loop.juggler(), log);
        p->name = "shop";
        p->addDestroyListener([this](DisplayObject&) { log.push_back("deleted"); });
        // The cast holds because the panel handed over just above is a ClosablePanel.
        return static_cast<ClosablePanel&>(stack.showMenu("shop", std::move(p)));
    }

    // Declared first, so that it outlives the panels, whose listeners write to it.
    std::vector<std::string> log;
    engine::Stage stage{960, 640};
    engine::FrameLoop loop{stage};
    // Has to come after `loop`, whose deletion queue it is given.
    PanelStack stack{loop.deletions(), {0, 0, 960, 640}};
    engine::FakeHttpClient* http = nullptr;
};

TEST_F(PanelLifetimeTest, PanelClosedFromItsOwnButtonIsDeletedAfterTheTouchStep) {
    ClosablePanel& shop = openShop();
    // The tap at (120, 120) is (20, 20) inside the panel: on the 100 x 50 button and clear of the
    // 10 x 10 badge.
    shop.setPosition(100, 100);
    loop.touches().touchBegin(0, 120, 120);
    loop.touches().touchEnd(0, 120, 120);
    loop.runFrame(1.0 / 60.0);
    // All three entries come from one frame: the touch closes the panel, the queue then deletes
    // it, and only after that does the clock step run.
    EXPECT_EQ(log, (std::vector<std::string>{"closed by shop", "deleted", "clock step"}));
    EXPECT_FALSE(stack.isMenuActive());
}

TEST_F(PanelLifetimeTest, NothingAPanelScheduledRunsAfterItIsClosed) {
    ClosablePanel& shop = openShop();
    shop.scheduleLateWork();
    // Copied now because `shop` dangles once the queue has drained.
    const engine::RequestId redeem = shop.redeemId();
    // After 0.1 seconds the 0.5 second call, the 1 second tween and the request are all still
    // pending, so each has something left to cancel.
    loop.runFrame(0.1);
    stack.hideMenu("shop");
    // This frame deletes the panel. The log is cleared afterwards, so that only what runs later is
    // counted.
    loop.runFrame(0.1);
    log.clear();
    // False means that the request no longer takes an answer.
    EXPECT_FALSE(http->respond(redeem, engine::FakeHttpClient::answer(200, R"({"status":"success"})")));
    loop.runFrames(120);
    // Any late callback that logs would add a line to the 120 clock steps. The frame callback
    // writes none, so the empty juggler below is what shows that it is gone.
    EXPECT_EQ(log, std::vector<std::string>(120, "clock step"));
    EXPECT_EQ(loop.juggler().size(), 0);
}

}  // namespace
