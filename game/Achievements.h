// The trophies screen: every trophy with a place on it, held ones in full and the others dimmed, on a strip that drags sideways.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Menu.h"

namespace engine {
class Container;
class Quad;
class TextField;
}  // namespace engine

namespace quiblo {

class StripScroller;
class TrophyBadge;

// Reads the definitions and the player's held entries once, when built; a
// trophy earned while it is open does not show until the next opening.
// A definition gets a badge when it has a trophy position, a title and a
// reward text (the daily ones have none). The owner builds it like any panel,
// with a header that is not shown (the screen draws its own title) and the
// bottom row:
//     Menu::make<Achievements>("hdr-gameover", {ButtonSpec{"BACK", 150}}, {onBack});
// Badges are drawn at twice their size and shown at half size times the fit
// factor, which shrinks them so the four rows and the title fit 90 % of a
// short screen. The strip of badges is cached as one drawing.
class Achievements : public Menu {
public:
    static inline const std::string TITLE = "YOUR TROPHIES";

    Achievements(std::string h, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc);
    ~Achievements() override;

    engine::TextField* title() const { return title_; }
    engine::Container* viewport() const { return viewport_; }
    engine::Container* strip() const { return strip_; }
    const std::vector<TrophyBadge*>& badges() const { return badges_; }
    const TrophyBadge* badge(const std::string& id) const;
    // The fit factor k (1 when everything fits).
    double fitFactor() const { return k_; }
    // The badge's size once shown at k = 1.
    double badgeWidth() const { return badgeW_; }
    double badgeHeight() const { return badgeH_; }
    const StripScroller* scroller() const { return scroller_.get(); }

protected:
    void init() override;

private:
    engine::TextField* title_ = nullptr;
    engine::Container* viewport_ = nullptr;
    engine::Container* strip_ = nullptr;
    engine::Quad* hitArea_ = nullptr;
    std::vector<TrophyBadge*> badges_;
    double k_ = 1;
    double badgeW_ = 0;
    double badgeH_ = 0;
    std::unique_ptr<StripScroller> scroller_;
};

}  // namespace quiblo
