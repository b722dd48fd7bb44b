// TrophyBadge: the icon lookup with its rank colours and fallback, and the badge's column of icon and texts.
#include "game/ui/TrophyBadge.h"

#include <memory>

#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/core/GameImage.h"
#include "game/data/AchievementDefinition.h"
#include "game/ui/PanelParts.h"

namespace quiblo {
namespace {

// Chooses a trophy's icon texture and lays out the icon, caption and reward as one column. The
// constructor asks iconName for a texture name, swaps in the fallback if that texture cannot be
// found, and then places each text using the height of what stands above it. Lower-casing touches
// A to Z only and leaves other bytes as they are.
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string TrophyBadge::iconName(const AchievementDefinition& def, const AchievementDefinition* held, int groupRank) {
    std::string name = def.icon.empty() ? FALLBACK_ICON : def.icon;
    if (def.type == "total") {
        int rank = held ? held->grouprank : 0;
        // A held entry with grouprank -1 and a groupRank of 3 takes the colour word of rank 3;
        // without a held entry the rank stays 0.
        if (rank < 0) rank = groupRank;
        const std::string word = lower(groupRankColourWord(rank));
        name += "-" + (word.empty() ? std::string("gray") : word);
    }
    return name;
}

TrophyBadge::TrophyBadge(const AchievementDefinition& def, const AchievementDefinition* held, int groupRank,
                         double iconHeight, double width)
    : id_(def.id), held_(held != nullptr) {
    setTouchable(false);
    texture_ = iconName(def, held, groupRank);
    engine::TextureRef texture = Assets::getTexture(texture_);
    if (!texture) {
        // The name is replaced too, so that textureName() reports what is really shown.
        texture_ = FALLBACK_ICON;
        texture = Assets::getTexture(texture_);
    }
    auto icon = std::make_unique<GameImage>(texture);
    const double h = 2 * iconHeight;
    // With iconHeight 80 and a texture 320 high, h is 160 and the scale 0.5. A missing or
    // zero-height texture skips this, which avoids a division by zero.
    if (texture && texture->height() > 0) icon->setScale(static_cast<float>(h / texture->height()));
    icon->setAlpha(held_ ? 1.0f : 0.25f);
    // Centring follows the scaling because it uses the icon's width.
    icon->setPosition(static_cast<float>((width - icon->width()) / 2), 0);
    icon_ = &addOwnedChild(std::move(icon));

    caption_ = &addOwnedChild(PanelParts::centredText(def.name, "FixedSys48Reg", 48, 0x777777, width, 1));
    reward_ = &addOwnedChild(PanelParts::centredText(def.rewardText, "FixedSys48Reg", 48, 0xAAAAAA, width, 1));
    // The fields are placed for a centre at 0; the badge's own origin is its top-left.
    caption_->setPosition(static_cast<float>(caption_->x() + width / 2), static_cast<float>(h));
    // Takes the caption's x after its shift, so both texts share one centre.
    reward_->setPosition(caption_->x(), static_cast<float>(h + caption_->height()));
}

TrophyBadge::~TrophyBadge() = default;

}  // namespace quiblo
