// Bounded, exception-free JSON parsing.
#include "engine/core/Json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks that JSON text becomes either a value or an error with a reason, under caps on size and
// depth, and that writing JSON copes with broken text. The table of cases feeds one test body,
// each row saying whether parsing succeeds and which word the error must contain. Separate tests
// cover the depth scan on its own, very deep input and the way back from value to text.
struct ParseCase {
    const char* name;
    std::string text;
    bool ok;
    const char* errorPart;  // expected in the error when !ok
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }


class JsonParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(JsonParse, AnswersAValueOrAReason) {
    const ParseCase& c = GetParam();
    // The caps are 1024 bytes and 8 levels. Eight brackets pass and nine fail, while 1100 letters
    // with their quotes make 1102 bytes and exceed the size.
    JsonParseResult r = parseJson(c.text, {1024, 8});
    EXPECT_EQ(r.ok(), c.ok) << r.error;
    if (!c.ok) {
        // The word tells which check refused the text. A thousand open braces fit the size cap, so
        // they must fail for depth and not for being unclosed.
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonParse,
    ::testing::Values(
        ParseCase{"Object", R"({"a":[1,2,{"b":null}],"c":"x"})", true, ""},
        ParseCase{"Scalar", "42", true, ""},
        ParseCase{"DepthAtTheCap", std::string(8, '[') + std::string(8, ']'), true, ""},
        ParseCase{"BracketsInsideStringsDoNotCount", R"(["[[[[[[[[[[[[", "\"{{{{{{{{{{{{{{"])", true, ""},
        ParseCase{"DepthOverTheCap", std::string(9, '[') + std::string(9, ']'), false, "deeper"},
        ParseCase{"UnclosedDeepNesting", std::string(1000, '{'), false, "deeper"},
        ParseCase{"OverTheSizeCap", "\"" + std::string(1100, 'x') + "\"", false, "limit"},
        ParseCase{"Empty", "", false, "parse"}, ParseCase{"NotJson", "hello", false, "parse"},
        ParseCase{"Truncated", R"({"a":[1,2)", false, "parse"},
        ParseCase{"InvalidUtf8", "\"\xff\xfe\"", false, "parse"},
        ParseCase{"TrailingComma", R"({"a":1,})", false, "parse"},
        ParseCase{"Comment", "{} // no", false, "parse"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Json, HugeNestingIsRefusedBeforeAnyTreeIsBuilt) {
    // A million levels would blow the stack when the tree is destroyed or printed.
    std::string text(1'000'000, '[');
    // The size cap is set above the text's million bytes, so size cannot be the reason for the
    // refusal.
    JsonParseResult r = parseJson(text, {2'000'000, 64});
    EXPECT_FALSE(r.ok());
}

TEST(Json, ScanStopsCountingPastTheCap) {
    EXPECT_EQ(scanJsonDepth("[[[]]]", 10), 3);
    // Counting stops at the first level past the cap, so six brackets with a cap of 2 answer 3.
    EXPECT_EQ(scanJsonDepth("[[[[[[", 2), 3);
    // The escaped quote does not end the string, so the brackets after it are still text.
    EXPECT_EQ(scanJsonDepth(R"("\"[[[")", 10), 0);
    // Closing brackets with nothing open must not push the count below zero, or the two that
    // follow would not reach 2.
    EXPECT_EQ(scanJsonDepth("]]][[", 10), 2);
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    // The first byte announces a two-byte character, but the second is a plain parenthesis, which
    // makes the sequence invalid.
    nlohmann::json value = {{"name", std::string("bad \xc3\x28 byte")}};
    std::string text = dumpJson(value);
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(parseJson(text).ok()) << text;
}

TEST(Json, DumpThenParseRoundTrips) {
    nlohmann::json value = {{"player", {{"Bank", 12}, {"name", "Zoë"}}}, {"list", {1.5, true, nullptr}}};
    JsonParseResult r = parseJson(dumpJson(value));
    ASSERT_TRUE(r.ok());
    // Values are compared, not text, so the order of keys does not matter.
    EXPECT_EQ(*r.value, value);
}

}  // namespace
}  // namespace engine
