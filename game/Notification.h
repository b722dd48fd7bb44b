// The banner that slides up from the bottom edge to announce an unlocked achievement.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/CallHandle.h"
#include "engine/anim/TweenRef.h"
#include "engine/app/OwnerScope.h"
#include "engine/display/Container.h"

namespace engine {
class NineSliceImage;
class TextField;
}  // namespace engine

namespace quiblo {

// Made once and kept for the whole run, hidden, at the horizontal centre of
// the game area and at y = PLAYERHEIGHT (just below the screen). Its drawing
// sits two gaps lower than its position. show() runs the whole appearance on
// the game's animation clock: up over 0.5 s to PLAYERHEIGHT - 0.9 x its
// height, 3 s there, down over 0.5 s, hidden, then the callback once.
class Notification : public engine::Container {
public:
    static inline const std::string ACHIEVEMENT_TITLE = "ACHIEVEMENT UNLOCKED";
    static constexpr double SLIDE_SECONDS = 0.5;
    static constexpr double HOLD_SECONDS = 3.0;

    Notification();
    ~Notification() override;

    // The two texts as given (no case change), the title in the current
    // level-type colour, the body right under it, the background fitted.
    void update(const std::string& title, const std::string& txt);
    // A show already running is dropped, its callback with it.
    void show(const std::string& title, const std::string& txt, std::function<void()> onHidden = nullptr);
    // Stops at once and hides; no callback.
    void hide();
    bool isShowing() const { return visible(); }

    double bannerHeight() const;
    engine::NineSliceImage* background() const { return bg_; }
    engine::TextField* titleField() const { return title_; }
    engine::TextField* bodyField() const { return body_; }

private:
    void stop();
    void slideDown(std::function<void()> onHidden);

    engine::NineSliceImage* bg_ = nullptr;
    engine::TextField* title_ = nullptr;
    engine::TextField* body_ = nullptr;
    // Its tweens and its wait die with the banner.
    engine::OwnerScope scope_;
    engine::TweenRef tween_;
    engine::CallHandle wait_;
};

}  // namespace quiblo
