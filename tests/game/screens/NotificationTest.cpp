// The banner: its layout, texts in the case given, and its timing on the game's animation clock.
#include "engine/display/NineSliceImage.h"
#include "engine/display/TextField.h"
#include "game/Notification.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace quiblo {
namespace {

using testing::kGap;
using testing::ScreenTest;

// Plays the banner on a clock moved by hand and reads its position and visibility at chosen
// moments. show() sets the texts, makes the banner visible at y 640 and schedules a rise, a wait
// and a fall on GameJuggler; at the end the banner is hidden first and the callback runs after
// that. No time passes unless runFor() is called, so checks right after show() see the starting
// state. The fixture's `panel` owns the banner, while `made` only points to it.
class NotificationTest : public ScreenTest {
protected:
    // Makes the banner on first use, so a test can set global state such as the level type
    // beforehand. Later calls return the same object.
    Notification& banner() {
        if (!made) {
            auto b = std::make_unique<Notification>();
            // Taken before the move below, which leaves `b` empty.
            made = b.get();
            stage->addChild(*b);
            panel = std::move(b);
        }
        return *made;
    }
    // Frames of 1/60 s on the game's clock.
    void runFor(double seconds) {
        // Adding 0.5 rounds to the nearest frame, since the cast alone would truncate: 0.3 s must
        // give 18 frames even if the product falls just under 18.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) GameJuggler::get().advanceTime(1.0 / 60);
    }
    // The highest position: nine tenths of the banner's height above 640. It depends on the
    // current texts, so read it only after they are set.
    double top() { return 640 - 0.9 * banner().bannerHeight(); }

    // Not an owner; it must be cleared whenever `panel` is reset, or banner() would return a
    // destroyed object.
    Notification* made = nullptr;
    int hidden = 0;
};

TEST_F(NotificationTest, StartsHiddenJustBelowTheScreenAtTheCentreOfTheGameArea) {
    Notification& b = banner();
    EXPECT_FALSE(b.visible());
    EXPECT_FLOAT_EQ(b.x(), 480);
    EXPECT_FLOAT_EQ(b.y(), 640);
    EXPECT_NEAR(b.pivotY(), -2 * kGap, 1e-3) << "drawn two gaps lower than its position";
    EXPECT_EQ(b.titleField()->text(), "NOTIFICATION");
    EXPECT_EQ(b.bodyField()->text(), "Notification");
}

TEST_F(NotificationTest, UpdateKeepsTheCaseAndFitsTheBackgroundToTheTexts) {
    Common::LevelType = 3;
    Notification& b = banner();
    b.update(Notification::ACHIEVEMENT_TITLE, "Unlock World: Blue");
    EXPECT_EQ(b.titleField()->text(), "ACHIEVEMENT UNLOCKED");
    EXPECT_EQ(b.bodyField()->text(), "Unlock World: Blue") << "an achievement keeps its own case";
    EXPECT_EQ(b.titleField()->color(), engine::Color::rgb(0xD45B8C)) << "the level type's header colour";
    EXPECT_EQ(b.bodyField()->color(), engine::Color::rgb(0x777777));
    const engine::TextField& t = *b.titleField();
    const engine::TextField& body = *b.bodyField();
    EXPECT_FLOAT_EQ(b.background()->y(), 0);
    EXPECT_NEAR(t.y(), kGap, 1e-3);
    EXPECT_NEAR(body.y(), t.y() + t.height(), 1e-3) << "directly under the title";
    // One gap above the title and four below the body, with none between the two texts.
    EXPECT_NEAR(b.bannerHeight(), kGap + t.height() + body.height() + 4 * kGap, 1e-3);
}

TEST_F(NotificationTest, RisesForHalfASecondStaysThreeAndIsHiddenAfterFour) {
    Notification& b = banner();
    b.show(Notification::ACHIEVEMENT_TITLE, "Unlock World: Blue", [this] {
        ++hidden;
        EXPECT_FALSE(made->visible()) << "the callback runs once it is hidden";
    });
    EXPECT_TRUE(b.visible());
    EXPECT_FLOAT_EQ(b.y(), 640);
    // Halfway through the rise only the limits are checked, so the test does not fix the shape of
    // the movement.
    runFor(0.25);
    EXPECT_GT(b.y(), top());
    EXPECT_LT(b.y(), 640);
    runFor(0.3);
    EXPECT_NEAR(b.y(), top(), 1e-3) << "at its highest after 0.5 s";
    runFor(2.9);  // 3.45 s in: still up, three seconds after it arrived
    EXPECT_NEAR(b.y(), top(), 1e-3);
    EXPECT_TRUE(b.visible());
    runFor(0.3);  // 3.75 s: halfway down
    EXPECT_NEAR(b.y(), (top() + 640) / 2, 2.0);
    EXPECT_TRUE(b.visible());
    EXPECT_EQ(hidden, 0);
    runFor(0.3);  // 4.05 s
    EXPECT_FALSE(b.visible());
    EXPECT_FLOAT_EQ(b.y(), 640);
    EXPECT_EQ(hidden, 1);
    // Long after the end, the count must still be 1: the callback belongs to one show and does not
    // repeat.
    runFor(10);
    EXPECT_EQ(hidden, 1);
}

TEST_F(NotificationTest, TheCallbackMayAnnounceTheNextAchievement) {
    Notification& b = banner();
    std::vector<std::string> titles = {"Unlock World: Orange", "Unlock World: Aqua"};
    // A std::function, because the lambda has to name itself to pass itself on. It captures by
    // reference, so it must outlive the shows it starts.
    std::function<void()> next = [&] {
        if (titles.empty()) return;
        // Copied before the erase, which would invalidate a reference to the front element.
        const std::string t = titles.front();
        titles.erase(titles.begin());
        b.show(Notification::ACHIEVEMENT_TITLE, t, next);
    };
    b.show(Notification::ACHIEVEMENT_TITLE, "Unlock World: Blue", next);
    // One show lasts 4 s, so each step of 4.1 s ends just inside the next one. The surplus adds up
    // to only 0.3 s over three steps.
    runFor(4.1);
    EXPECT_TRUE(b.visible());
    EXPECT_EQ(b.bodyField()->text(), "Unlock World: Orange");
    runFor(4.1);
    EXPECT_EQ(b.bodyField()->text(), "Unlock World: Aqua");
    runFor(4.1);
    EXPECT_FALSE(b.visible());
    EXPECT_TRUE(titles.empty());
}

TEST_F(NotificationTest, HidingOrShowingAgainDropsTheRunningShowAndItsCallback) {
    Notification& b = banner();
    b.show("A", "first", [this] { ++hidden; });
    runFor(1);
    b.hide();
    EXPECT_FALSE(b.visible());
    // Past the four seconds the show would have taken, so a callback still waiting would have
    // fired.
    runFor(5);
    EXPECT_EQ(hidden, 0);

    b.show("A", "first", [this] { ++hidden; });
    runFor(2);
    int second = 0;
    b.show("B", "second", [&] { ++second; });
    EXPECT_FLOAT_EQ(b.y(), 640) << "starts again from below";
    // The first show had two seconds left when it was replaced; this run passes that moment as
    // well as the end of the second show.
    runFor(4.1);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(NotificationTest, ABannerDestroyedWhileShowingNeverCallsBack) {
    banner().show("A", "gone", [this] { ++hidden; });
    runFor(1);
    panel.reset();
    made = nullptr;
    runFor(5);
    EXPECT_EQ(hidden, 0);
    // An entry left in the juggler would go on moving a banner that no longer exists.
    EXPECT_EQ(GameJuggler::get().size(), 0) << "its wait and tweens went with it";
}

}  // namespace
}  // namespace quiblo
