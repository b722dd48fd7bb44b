// One card of the upgrades shop: a pack of boosts bought with PIPs, or the rewarded-video card.
#pragma once

#include <string>

namespace quiblo {

// `name` is the boost type, a hyphen, the pack size and "x" ("addtiles-5x"),
// or "pips-reward" for the video card. `requiredPips` is the price shown and
// the balance a pack needs (0 for the video card); `rewardPips` is what one
// watched video pays (video card only).
struct UpgradeCard {
    static inline const std::string REWARD = "pips-reward";

    std::string name;
    int requiredPips = 0;
    int rewardPips = 0;

    bool isReward() const { return name == REWARD; }
    // The pack's boost type ("addtiles", "addtime", "collapse"); "" for the video card.
    std::string boostType() const;
    // The pack size n; 0 for the video card.
    int packSize() const;
    // The name, a hyphen and the price (packs) or the reward (video card): "addtiles-1x-15", "pips-reward-250".
    std::string textureName() const;

    bool operator==(const UpgradeCard&) const = default;
};

}  // namespace quiblo
