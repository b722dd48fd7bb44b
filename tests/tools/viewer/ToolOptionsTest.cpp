// The level tools' command lines and where they look for the level table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/toolkit/RuntimeTree.h"
#include "tools/toolkit/ToolOptions.h"

namespace quiblo::tools {
namespace {

// Puts a program name in front, as argv[0] would be. The tool in these tests knows three options
// that take a value and one plain switch, so anything else counts as a mistake.
ToolOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tool");
    return ToolOptions(static_cast<int>(args.size()), args.data(), {"--seed", "--levels", "--group"}, {"--plan"});
}

TEST(ToolOptions, BothFormsOfEveryOption) {
    struct Case {
        std::vector<const char*> args;
        std::string seed, levels;
        bool plan;
    };
    // Only the first '=' separates name from value, so "--levels=a=b.json" gives "a=b.json". The
    // two forms may be mixed, and the later one wins whichever form it has.
    const Case cases[] = {
        {{"--seed", "5"}, "5", "", false},
        {{"--seed=5"}, "5", "", false},
        {{"--levels=a=b.json", "--plan"}, "", "a=b.json", true},
        {{"--levels", "x.json", "--seed=1", "--seed", "2"}, "2", "x.json", false},  // the last one counts
        {{"--seed="}, "", "", false},
    };
    for (const auto& c : cases) {
        const ToolOptions o = parse(c.args);
        ASSERT_TRUE(o.ok()) << o.error();
        // value_or("") makes an option that was not given look the same as one given empty, so the
        // "--seed=" row shows only that the empty form is accepted.
        EXPECT_EQ(o.value("--seed").value_or(""), c.seed);
        EXPECT_EQ(o.value("--levels").value_or(""), c.levels);
        EXPECT_EQ(o.has("--plan"), c.plan);
    }
}

TEST(ToolOptions, MistakesAreRefusedNamingTheArgument) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // The message names the option without its "=yes" part, and for "--sed 5" it names the first
    // argument that was not understood, not the 5 after it.
    const Case cases[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--plan=yes"}, "--plan takes no value"},
        {{"--sed", "5"}, "unknown argument: --sed"},
        {{"7"}, "unknown argument: 7"},
    };
    for (const auto& c : cases) {
        const ToolOptions o = parse(c.args);
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(o.error(), c.error);
    }
    bool bad = false;
    // The whole text has to be a number: "7x" is not read as 7. The failure shows both in the
    // missing value and in the flag.
    EXPECT_FALSE(parse({"--group", "7x"}).integer("--group", bad).has_value());
    EXPECT_TRUE(bad);
    // Cleared so that the next check sees only what its own call does to the flag.
    bad = false;
    EXPECT_EQ(parse({"--group=-3"}).integer("--group", bad), -3);
    EXPECT_FALSE(bad);
}

TEST(RuntimeTree, TheTableBesideTheProgramOrTheOneGivenNeverTheSourceTree) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quiblo-runtime-tree-test";
    // The folder has a fixed name, so leftovers of an interrupted run are removed first. An old
    // levels.json would break the check for a missing table.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "mobile-assets");
    // No table exists yet: levelTable() only works out the path, and missingLevelTable() is what
    // looks at the disk.
    const std::filesystem::path table = RuntimeTree::levelTable(std::nullopt, dir);
    EXPECT_EQ(table, dir / "mobile-assets" / "levels.json");
    EXPECT_EQ(RuntimeTree::levelTable(std::string("other.json"), dir), "other.json");

    const std::string missing = RuntimeTree::missingLevelTable(table, false);
    EXPECT_NE(missing.find("no level table at " + table.string()), std::string::npos) << missing;
    EXPECT_NE(missing.find("--levels FILE"), std::string::npos) << missing;
    // With true, for a path the user gave, the message is exactly this and leaves out the hint
    // about --levels.
    EXPECT_EQ(RuntimeTree::missingLevelTable(dir / "given.json", true), "no level table at " + (dir / "given.json").string());
    std::ofstream(table) << "{}";
    EXPECT_EQ(RuntimeTree::missingLevelTable(table, false), "");
    // A folder is no table.
    EXPECT_NE(RuntimeTree::missingLevelTable(dir, true), "");
    std::filesystem::remove_all(dir);

    // The test program itself sits in the runtime tree.
    EXPECT_EQ(std::filesystem::canonical(RuntimeTree::executableDirectory(nullptr)),
              std::filesystem::canonical(QUIBLO_RUNTIME_DIR));
}

}  // namespace
}  // namespace quiblo::tools
