// Text layout: alignment, auto-size, wrapping and bounds, by a table of cases over a fixed-width font.
#include "engine/text/TextLayout.h"

#include "MonoFont.h"
#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

using engine::AutoSize;
using engine::HAlign;
using engine::Rect;
using engine::VAlign;

// Pins down text layout as plain numbers, without drawing. Each row of a table gives the input and
// the expected box, text bounds and line widths; one parameterised test copies the row into the
// layout options, decodes the text and compares the results. The fixed-width font makes each
// expectation a matter of counting characters. Separate tests cover glyph rectangles, the log line
// for a missing glyph, and the UTF-8 decoder through which the text passes before layout.
struct LayoutCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* text;
    // A size of -1 selects the font's native size; its row expects the same numbers as size 10.
    float boxWidth, boxHeight, size;
    HAlign h;
    VAlign v;
    AutoSize autoSize;
    bool wrap;
    // expected
    float expectBoxWidth, expectBoxHeight;
    // Relative to the box, and free to leave it: three lines of 20 centred in a height of 20 start
    // at (20 - 60) / 2 = -20.
    Rect expectBounds;
    // One entry for each line after wrapping. A blank line counts as 0, trailing spaces are not
    // included, and empty text has no lines at all.
    std::vector<float> expectLineWidths;
};

// GoogleTest prints the parameter of a failing case through this operator; without it the output
// would be a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, BoxBoundsAndLines) {
    const LayoutCase& c = GetParam();
    testing_fonts::MonoFont font;
    engine::TextLayoutOptions o;
    o.boxWidth = c.boxWidth;
    o.boxHeight = c.boxHeight;
    o.size = c.size;
    o.hAlign = c.h;
    o.vAlign = c.v;
    o.autoSize = c.autoSize;
    o.wordWrap = c.wrap;
    // For "abc" centred in 100 x 50 the block is 30 x 20, so it starts at ((100 - 30) / 2, (50 -
    // 20) / 2) = (35, 15). With a width of 75, "abc def ghi" breaks after "def": 70 fits and 110
    // would not, which leaves lines of 70 and 30.
    const auto r = engine::layoutText(font, engine::decodeUtf8(c.text), o);
    EXPECT_FLOAT_EQ(r.boxWidth, c.expectBoxWidth);
    EXPECT_FLOAT_EQ(r.boxHeight, c.expectBoxHeight);
    EXPECT_FLOAT_EQ(r.textBounds.x, c.expectBounds.x);
    EXPECT_FLOAT_EQ(r.textBounds.y, c.expectBounds.y);
    EXPECT_FLOAT_EQ(r.textBounds.width, c.expectBounds.width);
    EXPECT_FLOAT_EQ(r.textBounds.height, c.expectBounds.height);
    // Compared exactly, unlike the values above. The widths are small multiples of 10, which a
    // float holds without rounding.
    EXPECT_EQ(r.lineWidths, c.expectLineWidths);
}

// The font: advance 10, lines 20 high at size 10 (size 20 doubles everything).
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTable,
    ::testing::Values(
        LayoutCase{"left_top", "abc", 100, 50, 10, HAlign::Left, VAlign::Top, AutoSize::None, true, 100, 50,
                   {0, 0, 30, 20}, {30}},
        LayoutCase{"center_center", "abc", 100, 50, 10, HAlign::Center, VAlign::Center, AutoSize::None, true, 100,
                   50, {35, 15, 30, 20}, {30}},
        LayoutCase{"right_bottom", "abc", 100, 50, 10, HAlign::Right, VAlign::Bottom, AutoSize::None, true, 100, 50,
                   {70, 30, 30, 20}, {30}},
        LayoutCase{"native_size_minus_one", "abc", 100, 50, -1, HAlign::Left, VAlign::Top, AutoSize::None, true,
                   100, 50, {0, 0, 30, 20}, {30}},
        LayoutCase{"double_size", "abc", 100, 50, 20, HAlign::Left, VAlign::Top, AutoSize::None, true, 100, 50,
                   {0, 0, 60, 40}, {60}},
        LayoutCase{"auto_horizontal_no_wrap", "abc def ghi", 20, 30, 10, HAlign::Center, VAlign::Top,
                   AutoSize::Horizontal, true, 110, 30, {0, 0, 110, 20}, {110}},
        LayoutCase{"auto_vertical_wraps_and_grows_down", "abc def ghi", 75, 5, 10, HAlign::Left, VAlign::Top,
                   AutoSize::Vertical, true, 75, 40, {0, 0, 70, 40}, {70, 30}},
        LayoutCase{"auto_both", "ab\nabcd", 5, 5, 10, HAlign::Center, VAlign::Center, AutoSize::Both, true, 40, 40,
                   {0, 0, 40, 40}, {20, 40}},
        LayoutCase{"wrap_at_spaces_centered_lines", "aa bbbb cc", 50, 100, 10, HAlign::Center, VAlign::Top,
                   AutoSize::None, true, 50, 100, {5, 0, 40, 60}, {20, 40, 20}},
        LayoutCase{"exact_fit_does_not_wrap", "abcde", 50, 20, 10, HAlign::Left, VAlign::Top, AutoSize::None, true,
                   50, 20, {0, 0, 50, 20}, {50}},
        LayoutCase{"long_word_breaks_between_characters", "abcdefg", 30, 100, 10, HAlign::Left, VAlign::Top,
                   AutoSize::None, true, 30, 100, {0, 0, 30, 60}, {30, 30, 10}},
        LayoutCase{"no_wrap_overflows_box", "abcdefg", 30, 20, 10, HAlign::Left, VAlign::Top, AutoSize::None, false,
                   30, 20, {0, 0, 70, 20}, {70}},
        LayoutCase{"newlines_and_blank_line", "ab\n\ncde", 100, 100, 10, HAlign::Right, VAlign::Top, AutoSize::None,
                   true, 100, 100, {70, 0, 30, 60}, {20, 0, 30}},
        LayoutCase{"trailing_spaces_do_not_count", "ab   ", 100, 20, 10, HAlign::Right, VAlign::Top, AutoSize::None,
                   true, 100, 20, {80, 0, 20, 20}, {20}},
        LayoutCase{"empty_text_auto_both", "", 50, 50, 10, HAlign::Left, VAlign::Top, AutoSize::Both, true, 0, 0,
                   {0, 0, 0, 0}, {}},
        LayoutCase{"missing_glyph_is_skipped", "a#b", 100, 20, 10, HAlign::Left, VAlign::Top, AutoSize::None, true,
                   100, 20, {0, 0, 20, 20}, {20}},
        LayoutCase{"wide_glyph", "aWa", 100, 20, 10, HAlign::Left, VAlign::Top, AutoSize::None, true, 100, 20,
                   {0, 0, 40, 20}, {40}},
        LayoutCase{"overflowing_text_centres_vertically", "a\nb\nc", 100, 20, 10, HAlign::Left, VAlign::Center,
                   AutoSize::None, true, 100, 20, {0, -20, 10, 60}, {10, 10, 10}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Checks single glyph rectangles, which the table does not look at. The left and top alignment
// keeps the block's own offset at zero.
TEST(TextLayout, GlyphsArePlacedByPenOffsetAndLine) {
    testing_fonts::MonoFont font;
    engine::TextLayoutOptions o;
    o.boxWidth = 100;
    o.boxHeight = 100;
    o.hAlign = HAlign::Left;
    o.vAlign = VAlign::Top;
    // Twice the native size, so the advance is 20, the line height 40 and each glyph a 16 x 32
    // rectangle offset by (2, 4) from its pen.
    o.size = 20;
    const auto r = engine::layoutText(font, engine::decodeUtf8("a b\nc"), o);
    // Spaces draw nothing: three quads.
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_EQ(r.glyphs[0].rect, (Rect{2, 4, 16, 32}));
    // The pen has passed 'a' and the space, 2 * 20 = 40, and the glyph offset adds 2. The space
    // moves the pen although it has no quad.
    EXPECT_EQ(r.glyphs[1].rect, (Rect{42, 4, 16, 32}));
    // The newline takes the pen back to 0 and one line down: 40 + 4 = 44.
    EXPECT_EQ(r.glyphs[2].rect, (Rect{2, 44, 16, 32}));
}

TEST(TextLayout, MissingGlyphIsLoggedOncePerFont) {
    // The same font object serves both layouts, so the four '#' characters must share a single log
    // line.
    testing_fonts::MonoFont font;
    engine::LogCapture capture;
    engine::TextLayoutOptions o;
    o.boxWidth = 100;
    engine::layoutText(font, engine::decodeUtf8("#a#"), o);
    engine::layoutText(font, engine::decodeUtf8("##"), o);
    EXPECT_EQ(capture.lineCount(), 1);
    EXPECT_TRUE(capture.contains("U+0023")) << capture.text();
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    // A hex escape in C++ swallows all hex digits that follow it, so the letter after one must not
    // be a to f; 'z' and the 'x' further down end the escape as intended.
    EXPECT_EQ(engine::decodeUtf8("a\xC3\xA9z"), U"a\u00E9z");
    // Four bytes become one char32_t, so characters outside the basic plane are not split in two.
    EXPECT_EQ(engine::decodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");
    // Truncated sequence, stray continuation byte, overlong slash, encoded surrogate.
    EXPECT_EQ(engine::decodeUtf8("a\xE2\x82"), U"a\uFFFD");
    // Only the stray byte is replaced; decoding carries on with the next character.
    EXPECT_EQ(engine::decodeUtf8("\x80x"), U"\uFFFDx");
    // A malformed sequence gives a single replacement character, not one for each byte: two bytes
    // here and three in the surrogate below.
    EXPECT_EQ(engine::decodeUtf8("\xC0\xAF"), U"\uFFFD");
    EXPECT_EQ(engine::decodeUtf8("\xED\xA0\x80"), U"\uFFFD");
}

}  // namespace
