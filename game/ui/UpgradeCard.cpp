// UpgradeCard: what a card's name says about its pack, and its texture.
#include "game/ui/UpgradeCard.h"

namespace quiblo {

std::string UpgradeCard::boostType() const {
    if (isReward()) return "";
    const auto dash = name.rfind('-');
    return dash == std::string::npos ? "" : name.substr(0, dash);
}

int UpgradeCard::packSize() const {
    if (isReward()) return 0;
    const auto dash = name.rfind('-');
    if (dash == std::string::npos) return 0;
    int n = 0;
    for (size_t i = dash + 1; i < name.size() && name[i] >= '0' && name[i] <= '9' && n < 1000; ++i) {
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

std::string UpgradeCard::textureName() const {
    return name + "-" + std::to_string(isReward() ? rewardPips : requiredPips);
}

}  // namespace quiblo
