// Lays text out in a box: line breaks, word wrap, alignment and auto-size, in points.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/text/Font.h"

#include <string_view>
#include <vector>

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
// Horizontal: the box takes the text's width (no wrapping); Vertical: the box keeps its
// width and takes the text's height (it grows downwards); Both: both.
enum class AutoSize { None, Horizontal, Vertical, Both };

struct TextLayoutOptions {
    float boxWidth = 0;
    float boxHeight = 0;
    float size = 0;  // <= 0: the font's native size
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    AutoSize autoSize = AutoSize::None;
    bool wordWrap = true;
};

// A glyph placed in the box's local space.
struct PlacedGlyph {
    TextureRef texture;
    Rect rect;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    Rect textBounds;          // the block of lines: widest line by line count times line height
    float boxWidth = 0;       // the box after auto-size
    float boxHeight = 0;
    std::vector<float> lineWidths;
};

// Lines break at '\n' and, when wrapping, at the last space that keeps a line inside the
// box (a word longer than the box breaks between characters). Glyphs the font lacks are
// skipped. Text that does not fit a fixed box overflows it rather than being dropped.
TextLayoutResult layoutText(Font& font, std::u32string_view text, const TextLayoutOptions& options);

}  // namespace engine
