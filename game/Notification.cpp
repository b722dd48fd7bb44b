// The banner: its layout, and its slide-up, hold and slide-down on the game's clock.
#include "game/Notification.h"

#include "engine/display/NineSliceImage.h"
#include "engine/display/TextField.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/Menu.h"
#include "game/core/GameJuggler.h"
#include "game/ui/PanelParts.h"

namespace quiblo {

// The texts given here are placeholders; the banner waits hidden, and show() fills it and chains
// its steps: the slide up starts the wait, and the wait starts slideDown(). Since each step starts
// the next, stop() has to end just tween_ and wait_ to drop a whole appearance.
Notification::Notification() : scope_(GameJuggler::get()) {
    bg_ = &addOwnedChild(PanelParts::menuBackground());
    const double w = bg_->boxWidth() * bg_->scaleX();
    bg_->setX(static_cast<float>(-w / 2));
    const double ts = Constants::MENUTEXTBASESCALE;
    title_ = &addOwnedChild(
        PanelParts::centredText("NOTIFICATION", "FixedSysE", 36, Common::getLevelTypeColorCode(), w, ts));
    title_->setShadow(PanelParts::headerShadow());
    body_ = &addOwnedChild(PanelParts::centredText("Notification", "FixedSys36Reg", 36, 0x777777, w, ts));
    const double g = Menu::gap();
    title_->setY(static_cast<float>(2 * g));
    body_->setY(static_cast<float>(title_->y() + title_->height() + 2 * g));
    update(title_->text(), body_->text());
    setPivot(0, static_cast<float>(-2 * g));
    setPosition(static_cast<float>(Constants::GAMEAREA.center().x), static_cast<float>(Constants::PLAYERHEIGHT));
    setTouchable(false);
    setVisible(false);
}

Notification::~Notification() { stop(); }

void Notification::update(const std::string& title, const std::string& txt) {
    const double g = Menu::gap();
    title_->setText(title);
    // Read at each update because the banner outlives a change of level type.
    title_->setColor(engine::Color::rgb(Common::getLevelTypeColorCode()));
    body_->setText(txt);
    bg_->setY(0);
    title_->setY(static_cast<float>(g));
    body_->setY(static_cast<float>(title_->y() + title_->height()));
    // One gap above the title and four below the body: with a gap of 10, a title of 30 and a body
    // of 40 this is 120. The box size is unscaled, hence the division; at scale 0.5 it becomes
    // 240.
    const double height = g + title_->height() + body_->height() + 4 * g;
    bg_->setSize(bg_->boxWidth(), static_cast<float>(height / bg_->scaleY()));
}

double Notification::bannerHeight() const { return bg_->boxHeight() * bg_->scaleY(); }

void Notification::stop() {
    tween_.stop();
    wait_.cancel();
}

void Notification::hide() {
    stop();
    setVisible(false);
}

void Notification::show(const std::string& title, const std::string& txt, std::function<void()> onHidden) {
    stop();
    // The texts go in first, because the resting place depends on the fitted height.
    update(title, txt);
    const auto bottom = static_cast<float>(Constants::PLAYERHEIGHT);
    setY(bottom);
    setVisible(true);
    // For a height of 120 the banner rises by 108, so its lower end stays below the screen edge.
    const auto top = static_cast<float>(Constants::PLAYERHEIGHT - 0.9 * bannerHeight());
    tween_ = scope_.tween(*this, SLIDE_SECONDS, {.onComplete = [this, onHidden = std::move(onHidden)] {
                       wait_ = scope_.delayCall(HOLD_SECONDS, [this, onHidden] { slideDown(onHidden); });
                   }}).moveTo(x(), top);
}

void Notification::slideDown(std::function<void()> onHidden) {
    tween_ = scope_.tween(*this, SLIDE_SECONDS, {.onComplete = [this, onHidden = std::move(onHidden)] {
                       // Hidden before the callback runs, so a show() made from the callback keeps
                       // its banner visible.
                       setVisible(false);
                       // A copy: the callback may show the banner again, replacing this tween.
                       if (auto f = onHidden) f();
                   }}).moveTo(x(), static_cast<float>(Constants::PLAYERHEIGHT));
}

}  // namespace quiblo
