// The colours of the worlds, the interface themes and the rank badges.
#pragma once

#include "tools/artgen/Colour.h"

#include <string>
#include <vector>

namespace artgen {

// One place for every colour decision, so the whole game restyles from here.
class Palette {
public:
    // Tile worlds: gray, blue, orange, algae, pink, purple, green, red, christmas.
    static const std::vector<std::string>& tileWorlds();
    static Colour tile(const std::string& world);
    static Colour dot(const std::string& world);

    // Interface themes: blue, orange, aqua, pink, purple, green, red, gray, christmas.
    static const std::vector<std::string>& themes();
    static Colour theme(const std::string& name);

    // Rank badge colour words: gray, blue, orange, aqua, pink, purple, green, red, santa.
    static const std::vector<std::string>& rankWords();
    static Colour rank(const std::string& word);

    // Background of the play screen per world ("" is the default world).
    static Colour background(const std::string& world);

    static Colour ink();        // dark text and icon colour on light panels
    static Colour gold();
    static Colour snow();
};

}  // namespace artgen
