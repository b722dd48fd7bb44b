// Upgrade cards: every boost pack of every shop table with its price, and the video card.
#pragma once

#include "tools/artgen/TextureRecipe.h"

#include <string>
#include <vector>

namespace artgen {

class CardArt {
public:
    static constexpr double kWidth = 108, kHeight = 140;

    struct Card {
        std::string type;  // "addtiles", "addtime", "collapse" or "pips-reward"
        int count = 0;     // pack size; 0 for the video card
        int pips = 0;      // price, or the reward of the video card
        std::string textureName() const;
    };
    // Every card of the eight timed tables and the puzzle table, each texture name once.
    static std::vector<Card> allCards();
    static void addAll(TextureList& out);
};

}  // namespace artgen
