// The two price lists of boost packs: the world-dependent one of the upgrades
// screen and the fixed one of the add-boosts screen.
#pragma once

#include <string>

namespace quiblo {

// A pack that is not for sale on the add-boosts screen costs this.
inline constexpr int NOT_FOR_SALE = 2147483647;

// Upgrades-screen price of a pack of `count` boosts of `type` in price column
// `column` (0..7); -1 when the type, pack size or column has no price.
int coinPowerUpCost(const std::string& type, int count, int column);

// Add-boosts-screen price: packs of 1, 5 and 10; other packs NOT_FOR_SALE;
// -1 for a type that is not a boost.
int addBoostsCost(const std::string& type, int count);

}  // namespace quiblo
