// Boost pack prices.
#include "game/data/PowerUpCosts.h"

#include <array>

namespace quiblo {
namespace {

// Looks up boost pack prices in two constant tables by linear search. Rows of the first table are
// matched on type and pack size and then indexed by a price column, while the second has one fixed
// price per type and pack. No state is kept, and a failed lookup is reported through the return
// value, so callers must test it before charging.
struct PackRow {
    const char* type;
    int pack;
    std::array<int, 8> costs;
};

// Prices rise with the world the player has reached (the column).
constexpr PackRow kCoinPowerUps[] = {
    {"addtiles", 1, {15, 20, 25, 30, 35, 35, 45, 45}},
    {"addtiles", 5, {50, 75, 100, 125, 150, 150, 200, 200}},
    {"addtiles", 10, {80, 120, 160, 200, 240, 240, 320, 320}},
    {"addtiles", 20, {120, 180, 240, 300, 360, 360, 480, 480}},
    {"addtime", 1, {25, 40, 50, 50, 75, 75, 100, 100}},
    {"addtime", 5, {100, 150, 200, 250, 300, 300, 400, 400}},
    {"addtime", 10, {150, 225, 300, 375, 450, 450, 600, 600}},
    {"addtime", 20, {250, 375, 500, 625, 750, 750, 1000, 1000}},
    {"collapse", 1, {75, 90, 120, 150, 180, 180, 240, 240}},
    {"collapse", 5, {250, 375, 500, 625, 750, 750, 1000, 1000}},
    {"collapse", 10, {400, 600, 800, 1000, 1200, 1200, 1600, 1600}},
    {"collapse", 20, {600, 800, 1200, 1500, 1800, 1800, 2400, 2400}},
};

struct FixedRow {
    const char* type;
    int one, five, ten;
};

constexpr FixedRow kAddBoosts[] = {
    {"addtiles", 150, 500, 750},
    {"addtime", 300, 1000, 1500},
    {"collapse", 750, 2500, 3750},
};

}  // namespace

int coinPowerUpCost(const std::string& type, int count, int column) {
    // Guards the index into costs, which has eight entries.
    if (column < 0 || column > 7) return -1;
    for (const auto& row : kCoinPowerUps) {
        if (type == row.type && count == row.pack) {
            // For example "addtime", 5 and column 2 select the second addtime row and give 200.
            int cost = row.costs[static_cast<size_t>(column)];
            return cost != 0 ? cost : -1;
        }
    }
    return -1;
}

int addBoostsCost(const std::string& type, int count) {
    for (const auto& row : kAddBoosts) {
        // The type is settled before the count: "addtiles" with 20 gives NOT_FOR_SALE, an unknown
        // type gives -1 whatever the count.
        if (type != row.type) continue;
        switch (count) {
            case 1: return row.one;
            case 5: return row.five;
            case 10: return row.ten;
            default: return NOT_FOR_SALE;
        }
    }
    return -1;
}

}  // namespace quiblo
