// One trophy of the trophies screen: its icon, held or dimmed, over its caption and its reward.
#pragma once

#include <string>

#include "engine/display/Container.h"

namespace engine {
class TextField;
}

namespace quiblo {

struct AchievementDefinition;
class GameImage;

// Built at twice the size it is shown at (the screen scales it by one half
// and its fit factor): the icon 2 x iconHeight high and centred, fully
// opaque when held and at a quarter opacity otherwise; under it the caption
// and under that the reward text, both "FixedSys48Reg" at 48, centred on a
// field `width` wide. A badge never takes touches: the screen's strip does.
class TrophyBadge : public engine::Container {
public:
    static inline const std::string FALLBACK_ICON = "icon-questionmark";

    // `held` is the player's entry for the definition, or nullptr; `groupRank`
    // stands in for a held entry's negative grouprank.
    TrophyBadge(const AchievementDefinition& def, const AchievementDefinition* held, int groupRank, double iconHeight,
                double width);
    ~TrophyBadge() override;

    // The texture the definition asks for: its icon (or the fallback when it
    // has none); a rank trophy appends "-" and the colour word of the group
    // rank it was earned in (of rank 0 when not held), in lower case, "gray"
    // when that word is empty.
    static std::string iconName(const AchievementDefinition& def, const AchievementDefinition* held, int groupRank);

    const std::string& id() const { return id_; }
    bool held() const { return held_; }
    // The texture shown: iconName, or the fallback when that one does not exist.
    const std::string& textureName() const { return texture_; }
    GameImage& icon() const { return *icon_; }
    engine::TextField& caption() const { return *caption_; }
    engine::TextField& reward() const { return *reward_; }

private:
    std::string id_;
    bool held_;
    std::string texture_;
    GameImage* icon_ = nullptr;
    engine::TextField* caption_ = nullptr;
    engine::TextField* reward_ = nullptr;
};

}  // namespace quiblo
