// Every texture name written in the game's sources exists in the atlases.
#include "AtlasSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace assettest;

namespace {

// Literals that look like texture names. A literal may also be the prefix of
// composed names ("btn-menu-pause-" + colour): then some atlas name must start with it.
const std::regex kTextureLiteral(
    R"re("((?:tile-|btn-|icon-|rank-|world-|layer-|hand-|timer-|boost_|social-|hdr-|menu-bg|rect-med)[A-Za-z0-9_\-]*)")re");

TEST(GameSourceTextures, LiteralsInGameSourcesNameAtlasTextures) {
    namespace fs = std::filesystem;
    const fs::path game = fs::path(QUIBLO_SOURCE_DIR) / "game";
    const AtlasSet atlas = loadAtlasSet(assetDir() + "/1x");
    std::set<std::string> names;
    for (const auto& [n, t] : atlas.byName) names.insert(n);
    std::error_code ec;
    if (!fs::exists(game, ec)) GTEST_SKIP() << "no game sources";
    int checked = 0;
    for (const auto& e : fs::recursive_directory_iterator(game, ec)) {
        const auto ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string src = text.str();
        for (std::sregex_iterator it(src.begin(), src.end(), kTextureLiteral), end; it != end; ++it) {
            const std::string lit = (*it)[1];
            ++checked;
            if (names.count(lit)) continue;
            const auto next = names.lower_bound(lit);
            const bool isPrefix = next != names.end() && next->rfind(lit, 0) == 0;
            EXPECT_TRUE(isPrefix) << e.path().string() << ": \"" << lit << "\" names no texture";
        }
    }
    RecordProperty("literals", checked);
}

}  // namespace
