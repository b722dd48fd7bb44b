// Colour tables of the art.
#include "tools/artgen/Palette.h"

#include <map>

namespace artgen {

namespace {
// Maps world, theme and rank words to colours. tile and theme look the word up in two private
// tables and fall back to a fixed colour, so an unknown word gives a usable colour and no error.
// dot and rank settle their special words first and derive the rest from tile and theme. The word
// lists are kept apart from the tables and set the order in which textures are registered, so a
// new tile world needs an entry in both tileTable and tileWorlds.
const std::map<std::string, uint32_t>& tileTable() {
    static const std::map<std::string, uint32_t> t = {
        {"gray", 0x9DA1AA},  {"blue", 0x3E82D6},   {"orange", 0xEE8B2E},
        {"algae", 0x14AA9C}, {"pink", 0xE66A9E},   {"purple", 0x8D5BC6},
        {"green", 0x2DAA5C}, {"red", 0xD13A3C},    {"christmas", 0xC8262F}};
    return t;
}
const std::map<std::string, uint32_t>& themeTable() {
    static const std::map<std::string, uint32_t> t = {
        {"blue", 0x326FB7},   {"orange", 0xD37C28}, {"aqua", 0x06918C},
        {"pink", 0xD45B8C},   {"purple", 0x73489D}, {"green", 0x0A9347},
        {"red", 0xA11E21},    {"gray", 0x85858E},   {"christmas", 0x9E3333}};
    return t;
}
}  // namespace

const std::vector<std::string>& Palette::tileWorlds() {
    static const std::vector<std::string> w = {"gray", "blue",   "orange", "algae",    "pink",
                                               "purple", "green", "red",   "christmas"};
    return w;
}

Colour Palette::tile(const std::string& world) {
    auto it = tileTable().find(world);
    // The fallback equals the gray entry, so a misspelt world shows up as a gray tile.
    return Colour::hex(it == tileTable().end() ? 0x9DA1AA : it->second);
}

Colour Palette::dot(const std::string& world) {
    // These two worlds have dot colours of their own; any other dot is its tile colour darkened by
    // half.
    if (world == "christmas") return Colour::hex(0x1E7A3C);
    if (world == "gray") return Colour::hex(0x4A4E57);
    return tile(world).darker(0.5);
}

const std::vector<std::string>& Palette::themes() {
    static const std::vector<std::string> t = {"blue", "orange", "aqua", "pink",     "purple",
                                               "green", "red",   "gray", "christmas"};
    return t;
}

Colour Palette::theme(const std::string& name) {
    auto it = themeTable().find(name);
    // An unknown theme gets the value of the blue entry.
    return Colour::hex(it == themeTable().end() ? 0x326FB7 : it->second);
}

const std::vector<std::string>& Palette::rankWords() {
    static const std::vector<std::string> w = {"gray", "blue",  "orange", "aqua", "pink",
                                               "purple", "green", "red",  "santa"};
    return w;
}

Colour Palette::rank(const std::string& word) {
    // santa is not in the theme table and would come out blue without this test. The value is that
    // of the christmas tile.
    if (word == "santa") return Colour::hex(0xC8262F);
    return theme(word);
}

Colour Palette::background(const std::string& world) {
    // gray has no entry here and reaches the default colour through the fallback below.
    static const std::map<std::string, uint32_t> t = {
        {"", 0x2B2F38},      {"blue", 0x1B3150},  {"orange", 0x4A2A12}, {"algae", 0x0F3A37},
        {"pink", 0x4A1F33},  {"purple", 0x2E1E48}, {"green", 0x153A22}, {"red", 0x461819},
        {"christmas", 0x173A24}};
    auto it = t.find(world);
    return Colour::hex(it == t.end() ? 0x2B2F38 : it->second);
}

Colour Palette::ink() { return Colour::hex(0x4A4E57); }
Colour Palette::gold() { return Colour::hex(0xF2C14E); }
Colour Palette::snow() { return Colour::hex(0xFBFDFF); }

}  // namespace artgen
