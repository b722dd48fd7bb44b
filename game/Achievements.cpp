// Achievements: badge sizes and the fit factor, the badge grid on its strip, the clipped viewport and its drag.
#include "game/Achievements.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Container.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/data/AchievementDefinition.h"
#include "game/data/GameData.h"
#include "game/ui/PanelParts.h"
#include "game/ui/StripScroller.h"
#include "game/ui/TrophyBadge.h"

namespace quiblo {
namespace {

// Zero is a valid place, the first column or row; only a negative position means there is none.
bool hasPlace(const AchievementDefinition& d) {
    return d.menuX >= 0 && d.menuY >= 0 && !d.title.empty() && !d.rewardText.empty();
}

}  // namespace

Achievements::Achievements(std::string h, std::vector<ButtonSlot> ba, std::vector<ButtonHandler> btnc)
    : Menu(MenuArgs{.h = std::move(h), .f = [] {}, .ba = std::move(ba), .btncallbacks = std::move(btnc)}) {}

Achievements::~Achievements() = default;

const TrophyBadge* Achievements::badge(const std::string& id) const {
    for (const TrophyBadge* b : badges_) {
        if (b->id() == id) return b;
    }
    return nullptr;
}

void Achievements::init() {
    // Must come before bgWidth() is read, as the columns, the title and the viewport are all
    // measured from it.
    makeBackground(960 * Constants::MENUBGBASEWIDTH);
    const double bgW = bgWidth();

    title_ = &addText(TITLE, "FixedSysE", 36, Common::getLevelTypeColorCode(), bgW, 1);
    title_->setShadow(PanelParts::headerShadow());
    hdrtxt = title_;

    const double ms = Constants::MENUBASESCALE * 0.9;
    const double iconH = 56 / ms;
    badgeW_ = bgW / 4 / ms;
    badgeH_ = iconH + 120 * Constants::MENUTEXTSMALLBASESCALE;
    // The spacing unit is kept to whole points: a height of 640 would give p = 17, across = 25 and
    // below = 68.
    const double p = std::floor(Constants::PLAYERHEIGHT / 36.0);
    const double across = std::floor(1.5 * p);
    const double below = 4 * p;
    const double titleH = title_->height();
    const double ph = Constants::PLAYERHEIGHT;
    k_ = 1;
    // The spacing adds up to 7p: two around the title, four quarters between rows and four below.
    // Only the badges shrink, so the spacing and the title are taken off before dividing. With a
    // height of 640, p = 17, a title of 45 and badges of 120, the need is 644 against 576, so k is
    // 412 / 480, about 0.86.
    if (p + titleH + p + 4 * (badgeH_ + p / 4) + below > 0.9 * ph) k_ = (0.9 * ph - 3 * p - 4 * p - titleH) / 4 / badgeH_;

    auto viewport = std::make_unique<engine::Container>();
    viewport_ = &addOwnedChild(std::move(viewport));
    strip_ = &viewport_->addOwnedChild(std::make_unique<engine::Container>());
    // Added before the badges so that it lies beneath them; its real size is known only after the
    // loop.
    hitArea_ = &strip_->addOwnedChild(std::make_unique<engine::Quad>(1, 1));
    hitArea_->setAlpha(0);

    const int groupRank = Common::Data ? Common::Data->GroupRank : -1;
    double stripW = 0, stripH = 0;
    for (const AchievementDefinition& def : achievementDefinitions()) {
        if (!hasPlace(def)) continue;
        // Null when the player does not hold the trophy or no data is loaded; the badge is built
        // in either case.
        const AchievementDefinition* held = Common::Data ? Common::Data->getPlayerAchievement(def.id) : nullptr;
        auto badge = std::make_unique<TrophyBadge>(def, held, groupRank, iconH, 2 * badgeW_);
        // Drawn at twice the size: halved once, and fitted.
        badge->setScale(static_cast<float>(k_ / 2));
        // The column step shrinks fully with k, but the p / 4 between rows does not, matching the
        // fit above. With badgeH_ = 120, k = 0.8 and p = 16, row 1 starts at 96 + 4 = 100.
        badge->setPosition(static_cast<float>(def.menuX * badgeW_ * k_),
                           static_cast<float>(def.menuY * (badgeH_ * k_ + p / 4)));
        TrophyBadge& ref = strip_->addOwnedChild(std::move(badge));
        // The strip's size is the furthest edge of the placed badges, so the order of the
        // definitions and gaps in the grid do not matter.
        stripW = std::max(stripW, ref.x() + badgeW_ * k_);
        stripH = std::max(stripH, ref.y() + badgeH_ * k_);
        badges_.push_back(&ref);
    }
    // Catches a drag anywhere on the strip, between badges too.
    hitArea_->setSize(static_cast<float>(stripW + across), static_cast<float>(stripH));
    const double stripWidth = stripW + across;

    setBgHeightCentred(p + titleH + p + stripH + below);
    // Placed only now because bgTop() depends on the height just set; the viewport in turn hangs
    // from the title's bottom edge.
    placeTop(*title_, bgTop() + p);
    viewport_->setPosition(static_cast<float>(-bgW / 2), static_cast<float>(std::round(bottomOf(*title_) + p)));
    viewport_->setClipRect(engine::Rect{0, 0, static_cast<float>(bgW), static_cast<float>(stripH)});
    // The badges draw once into one texture, then as one quad wherever the strip goes.
    strip_->flatten();

    // Settled on whole points: the cached strip is drawn pixel for pixel.
    const StripBounds bounds{.dragMin = bgW - stripWidth - 100,
                             .dragMax = 100,
                             .settleMax = 0,
                             .settleMin = std::round(bgW - stripWidth)};
    // The bounds are strip positions: 0 shows the left end and bgW - stripWidth the right end.
    // With a background of 800 and a strip of 1200 it settles between -400 and 0, and a drag may
    // go 100 further either way.
    scroller_ = std::make_unique<StripScroller>(*viewport_, *strip_, scope, bounds, nullptr);
    initButtons();
}

}  // namespace quiblo
