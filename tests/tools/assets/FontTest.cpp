// The baked fonts: descriptors parse, pages match, and every character the game writes has a glyph.
#include "AtlasSet.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace assettest;

namespace {

// Checks the baked bitmap fonts against their page images and against the text the game can show.
// One test compares each descriptor with its PNG, another gathers the characters found in the
// game's string literals and looks for a glyph for each in every font, and the last looks at the
// signature of the outline font.
struct FontCase {
    const char* name;
    const char* page;
};
const FontCase kFonts[] = {{"FixedSys72Reg", "FixedSys72Reg-2_0"},
                           {"FixedSys48Reg", "FixedSys48Reg-3_0"},
                           {"FixedSys36Reg", "FixedSys36Reg-2_0"},
                           {"FixedSys28Reg", "FixedSys28Reg-2_0"},
                           {"FixedSys24Reg", "FixedSys24Reg-3_0"}};

// Code points of every non-ASCII character inside string literals of the game's sources.
std::set<uint32_t> nonAsciiInGameStrings() {
    namespace fs = std::filesystem;
    // A set, so a character used in many files is looked up once per font.
    std::set<uint32_t> cps;
    std::error_code ec;
    const fs::path game = fs::path(QUIBLO_SOURCE_DIR) / "game";
    for (const auto& e : fs::recursive_directory_iterator(game, ec)) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string s = ss.str();
        bool inString = false;
        for (size_t i = 0; i < s.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            // A quote opens or closes a string unless a backslash stands right before it, so \"
            // inside a literal does not end it.
            if (c == '"' && (i == 0 || s[i - 1] != '\\')) inString = !inString;
            // Limits the effect of an unpaired quote, as in a comment or the character literal
            // '"', to its own line.
            if (c == '\n') inString = false;
            // Plain ASCII is left out here; the caller adds the printable range itself.
            if (!inString || c < 0x80) continue;
            // Decode one UTF-8 sequence.
            uint32_t cp = 0;
            int extra = 0;
            // The high bits of the first byte tell how many bytes follow, and the low bits start
            // the code point. C3 89 gives 3, then (3 << 6) | 9 = 0xC9. A byte that cannot start a
            // sequence is passed over.
            if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
            else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
            else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
            else continue;
            // Each following byte adds six bits. Advancing i here keeps the outer loop from
            // reading those bytes again, and the size check stops at a sequence cut off by the end
            // of the file.
            for (int k = 0; k < extra && i + 1 < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[++i]) & 0x3F);
            cps.insert(cp);
        }
    }
    return cps;
}

TEST(Fonts, EachFontHasOnePageNamedAsTheGameExpectsAndGlyphsInsideIt) {
    for (const FontCase& f : kFonts) {
        SCOPED_TRACE(f.name);
        const std::string dir = assetDir() + "/fonts-atlas/";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((dir + f.name + ".fnt").c_str()));
        const pugi::xml_node font = doc.child("font");
        ASSERT_TRUE(font);
        const auto pages = font.child("pages");
        // The count must be exactly one, as the code below reads only the first page.
        ASSERT_EQ(std::distance(pages.children("page").begin(), pages.children("page").end()), 1);
        const std::string file = pages.child("page").attribute("file").as_string();
        EXPECT_EQ(file, std::string(f.page) + ".png");
        const auto size = pngSize(dir + file);
        ASSERT_TRUE(size);
        const auto common = font.child("common");
        // Glyph positions are pixels on a page of this size, so the descriptor and the actual
        // image must agree.
        EXPECT_EQ(common.attribute("scaleW").as_int(), size->first);
        EXPECT_EQ(common.attribute("scaleH").as_int(), size->second);
        EXPECT_GT(common.attribute("lineHeight").as_int(), 0);
        for (pugi::xml_node c : font.child("chars").children("char")) {
            const int x = c.attribute("x").as_int(), y = c.attribute("y").as_int();
            const int w = c.attribute("width").as_int(), h = c.attribute("height").as_int();
            EXPECT_TRUE(x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= size->first && y + h <= size->second)
                << "char " << c.attribute("id").as_int();
            // A glyph may have an empty box, as a space can, but it must still move the pen
            // forward.
            EXPECT_GT(c.attribute("xadvance").as_int(), 0) << "char " << c.attribute("id").as_int();
        }
    }
}

TEST(Fonts, EveryCharacterOfTheGamesTextsHasAGlyphInEveryFont) {
    std::set<uint32_t> needed = nonAsciiInGameStrings();
    // Space to tilde is required whether or not the sources use it, since text put together at run
    // time can contain any of it.
    for (uint32_t c = 0x20; c <= 0x7E; ++c) needed.insert(c);
    for (const FontCase& f : kFonts) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((assetDir() + "/fonts-atlas/" + f.name + ".fnt").c_str())) << f.name;
        std::set<uint32_t> have;
        for (pugi::xml_node c : doc.child("font").child("chars").children("char")) have.insert(c.attribute("id").as_uint());
        // Expects rather than asserts, so a run lists all the missing characters of each font.
        for (uint32_t cp : needed) EXPECT_TRUE(have.count(cp)) << f.name << " lacks U+" << std::hex << cp;
    }
}

TEST(Fonts, OutlineFontIsATrueTypeFile) {
    std::ifstream in(assetDir() + "/fonts-atlas/FixedSysE.ttf", std::ios::binary);
    unsigned char magic[4] = {};
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(magic), 4));
    // Three signatures are accepted: 00 01 00 00, "true", and "OTTO", which marks OpenType with
    // CFF outlines. Only these four bytes are examined, not the tables behind them.
    const bool trueType = (magic[0] == 0 && magic[1] == 1 && magic[2] == 0 && magic[3] == 0) ||
                          (magic[0] == 't' && magic[1] == 'r' && magic[2] == 'u' && magic[3] == 'e') ||
                          (magic[0] == 'O' && magic[1] == 'T' && magic[2] == 'T' && magic[3] == 'O');
    EXPECT_TRUE(trueType);
}

}  // namespace
