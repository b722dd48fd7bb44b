// Upgrade cards: every boost pack of every shop table with its price, and the video card.
#pragma once

#include "tools/artgen/TextureRecipe.h"

#include <string>
#include <vector>

namespace artgen {

class CardArt {
public:
    // The shop shows cards at 0.75 and sizes its panel to three and a half of
    // them, so they are drawn large enough for its row of buttons to fit.
    static constexpr double kWidth = 208, kHeight = 270;
    // The size the card's picture is designed at; it is scaled up to kWidth x kHeight.
    static constexpr double kDesignWidth = 108, kDesignHeight = 140;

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
