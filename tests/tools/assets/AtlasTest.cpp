// The generated atlases: every manifest name in every scale, sane descriptors, memory budget.
#include "AtlasSet.h"

#include "tools/artgen/Manifest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace assettest;

namespace {

// Checks the generated atlases of the three scales against the manifest, against each other and
// against size limits. The suite loads each scale once into the shared sets_, which the AtlasTest
// cases then read; the expansion of manifest patterns is tested on its own, without any atlas. The
// scale names double as folder names and as keys of sets_.
const char* kScales[] = {"0.5x", "1x", "2x"};

class AtlasTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the descriptors are parsed a single time.
    static void SetUpTestSuite() {
        for (const char* s : kScales) sets_[s] = loadAtlasSet(assetDir() + "/" + s);
    }
    // Read with operator[], which adds an empty set for a key that is not there, so a mistyped
    // scale would look like an atlas without names.
    static inline std::map<std::string, AtlasSet> sets_;
};

TEST(ManifestExpansion, ExpandsAlternativesInOrder) {
    struct Case {
        std::string pattern;
        std::vector<std::string> expected;
    };
    // The rightmost group varies fastest, an empty alternative stands for nothing, and groups may
    // nest: x{1,{2,3}y} gives x1, then x2y and x3y.
    const std::vector<Case> cases = {
        {"tile-white", {"tile-white"}},
        {"btn-{a,b}{,-on}", {"btn-a", "btn-a-on", "btn-b", "btn-b-on"}},
        {"x{1,{2,3}y}", {"x1", "x2y", "x3y"}},
        {"rank-{1,2}-{gray,santa}", {"rank-1-gray", "rank-1-santa", "rank-2-gray", "rank-2-santa"}},
    };
    for (const auto& c : cases) {
        auto got = artgen::Manifest::expand(c.pattern);
        ASSERT_TRUE(got) << c.pattern;
        EXPECT_EQ(*got, c.expected) << c.pattern;
    }
    // Unbalanced braces must be refused as a whole; in the last one the inner group closes but the
    // outer does not.
    for (const char* bad : {"a{b", "a}b", "a{b}}", "{a,{b}"}) EXPECT_FALSE(artgen::Manifest::expand(bad)) << bad;
}

TEST_F(AtlasTest, DescriptorsParseAndRegionsLieInsideTheirPages) {
    for (const char* s : kScales) {
        const AtlasSet& set = sets_[s];
        // The loader only collects its problems; here each one becomes a failure.
        for (const auto& e : set.errors) ADD_FAILURE() << s << ": " << e;
        for (const AtlasPage& p : set.pages) {
            // A width of 0 means that the page image was missing or not a PNG.
            EXPECT_GT(p.width, 0) << p.image;
            EXPECT_LE(p.width, std::string(s) == "2x" ? 4096 : 2048) << p.image;
            EXPECT_LE(p.height, std::string(s) == "2x" ? 4096 : 2048) << p.image;
            for (const SubTexture& t : p.subTextures) {
                EXPECT_FALSE(t.name.empty()) << p.descriptor;
                EXPECT_TRUE(t.x >= 0 && t.y >= 0 && t.width > 0 && t.height > 0 && t.x + t.width <= p.width &&
                            t.y + t.height <= p.height)
                    << s << " " << t.name << " lies outside " << p.image;
            }
            // No two regions of a page overlap (each name owns its pixels).
            for (size_t i = 0; i < p.subTextures.size(); ++i) {
                // Starting at i + 1 compares each pair once and no region with itself.
                for (size_t j = i + 1; j < p.subTextures.size(); ++j) {
                    const SubTexture& a = p.subTextures[i];
                    const SubTexture& b = p.subTextures[j];
                    const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                       b.y + b.height <= a.y;
                    EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
                }
            }
        }
    }
}

TEST_F(AtlasTest, EveryManifestNameExistsInAllThreeScales) {
    const auto names = manifestNames();
    ASSERT_FALSE(names.empty());
    for (const char* s : kScales) {
        for (const auto& n : names) EXPECT_TRUE(sets_[s].byName.count(n)) << n << " missing from " << s;
    }
}

// The reverse of the test before: a texture left in an atlas after its name went from the manifest
// fails here.
TEST_F(AtlasTest, EveryAtlasTextureIsListedAndHasItsThreeScales) {
    const auto names = manifestNames();
    const std::set<std::string> listed(names.begin(), names.end());
    for (const char* s : kScales) {
        for (const auto& [n, t] : sets_[s].byName) {
            EXPECT_TRUE(listed.count(n)) << n << " (" << s << ") is not in the manifest";
            for (const char* other : kScales) EXPECT_TRUE(sets_[other].byName.count(n)) << n << " missing from " << other;
        }
    }
}

TEST_F(AtlasTest, ScalesAreDrawnAtProportionalSizes) {
    for (const auto& [n, one] : sets_["1x"].byName) {
        const auto half = sets_["0.5x"].byName.find(n);
        const auto two = sets_["2x"].byName.find(n);
        // Names absent from a scale are skipped, since
        // EveryAtlasTextureIsListedAndHasItsThreeScales reports them.
        if (half == sets_["0.5x"].byName.end() || two == sets_["2x"].byName.end()) continue;
        // Odd sizes cannot be halved exactly: 25 gives 12.5, and both 12 and 13 pass. Doubling
        // leaves no remainder, so 2x must match exactly.
        EXPECT_NEAR(half->second.width, one.width / 2.0, 1.0) << n;
        EXPECT_NEAR(half->second.height, one.height / 2.0, 1.0) << n;
        EXPECT_EQ(two->second.width, one.width * 2) << n;
        EXPECT_EQ(two->second.height, one.height * 2) << n;
    }
}

TEST_F(AtlasTest, TileFaceHasTheBoardsNaturalSize) {
    // At 0.75 the face must cover the board's 144 x 72 footprint.
    const auto& t = sets_["1x"].byName["tile-white"];
    // 192 x 0.75 = 144 and 96 x 0.75 = 72. If the name is missing, the lookup yields an entry of
    // size 0 and the test fails here.
    EXPECT_EQ(t.width, 192);
    EXPECT_EQ(t.height, 96);
}

TEST_F(AtlasTest, DecodedPagesOfOneScaleFitTheirMemoryBudget) {
    for (const char* s : kScales) {
        uint64_t bytes = 0;
        // Four bytes per decoded pixel, so a full 4096 x 4096 page takes 64 MiB and a 2048 x 2048
        // one 16 MiB. The cast comes first so that the product is computed in 64 bits.
        for (const AtlasPage& p : sets_[s].pages) bytes += static_cast<uint64_t>(p.width) * p.height * 4;
        // The 2x set for large tablets may take two pages: the shop's cards are
        // drawn large enough for the upgrades panel, sized from them, to hold its row.
        const uint64_t budget = std::string(s) == "2x" ? 128 : 64;
        EXPECT_LE(bytes, budget * 1024 * 1024) << s;
    }
}

}  // namespace
