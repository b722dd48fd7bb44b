// Line breaking, wrapping, alignment and auto-size for text fields.
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Wrapping compares float sums of advances against the box; a line exactly as wide as the
// box must not wrap because of rounding.
constexpr float kFitTolerance = 1e-3f;

// A glyph waiting for its line to be aligned: penX counts from the line's left edge, kerning
// included, and space marks what finish may trim from the end.
struct LineGlyph {
    Glyph glyph;
    float penX = 0;
    bool space = false;
};

// width stays 0 until finish has trimmed the line and measured it.
struct Line {
    std::vector<LineGlyph> glyphs;
    float width = 0;
};

// A no-break space is not listed, so it counts as ink and holds its neighbours together.
bool isBreakingSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Width of a line: up to the advance (or ink, if wider) of its last non-space glyph.
void finish(Line& line, std::vector<Line>& lines) {
    while (!line.glyphs.empty() && line.glyphs.back().space) line.glyphs.pop_back();
    // A line left without glyphs keeps width 0 but still takes up a line. A glyph at pen 30 with
    // advance 10, offset 2 and ink width 12 gives 44, not 40.
    float width = 0;
    for (const LineGlyph& g : line.glyphs) {
        width = std::max({width, g.penX + g.glyph.xAdvance,
                          g.glyph.texture ? g.penX + g.glyph.xOffset + g.glyph.width : 0.0f});
    }
    line.width = width;
    lines.push_back(std::move(line));
    // The moved-from line is reset so the caller can go on filling the same variable.
    line = Line{};
}

}  // namespace

TextLayoutResult layoutText(Font& font, std::u32string_view text, const TextLayoutOptions& options) {
    // Resolved once, so every font call below gets the same size.
    const float size = font.resolvedSize(options.size);
    font.prepare(text, size);
    const float lineHeight = font.lineHeight(size);

    const bool growsWide = options.autoSize == AutoSize::Horizontal || options.autoSize == AutoSize::Both;
    const bool wrap = options.wordWrap && !growsWide;
    const float wrapWidth = wrap ? options.boxWidth : std::numeric_limits<float>::infinity();

    std::vector<Line> lines;
    if (!text.empty()) {
        Line line;
        float penX = 0;
        char32_t previous = 0;
        int lastSpace = -1;  // index into line.glyphs of the latest break opportunity
        bool hasInk = false;  // the line holds something besides spaces
        for (char32_t c : text) {
            if (c == U'\r') continue;
            if (c == U'\n') {
                finish(line, lines);
                // Clearing previous stops kerning from reaching across the line break.
                penX = 0, previous = 0, lastSpace = -1, hasInk = false;
                continue;
            }
            const bool space = isBreakingSpace(c);
            // A tab is drawn and kerned as one ordinary space; there are no tab stops.
            const char32_t shown = c == U'\t' ? U' ' : c;
            std::optional<Glyph> glyph = font.glyph(shown, size);
            // previous is left as it was, so the characters on either side of a skipped one are
            // kerned with each other.
            if (!glyph) continue;
            if (previous != 0) penX += font.kerning(previous, shown, size);
            // Spaces may run past the edge because finish trims them at the line end. hasInk
            // guarantees that a line holds at least one visible character before it wraps, so a
            // box narrower than a glyph still makes progress.
            if (!space && hasInk && penX + glyph->xAdvance > wrapWidth + kFitTolerance) {
                if (lastSpace >= 0) {
                    // Carry the word after the last space over to a new line.
                    std::vector<LineGlyph> rest(line.glyphs.begin() + lastSpace + 1, line.glyphs.end());
                    // Cuts the breaking space along with the word. For "ab cd" with advances of 10
                    // and a box of 40, d would end at 50: the first line keeps a and b, c moves
                    // from 30 to 0, and d lands at 10.
                    line.glyphs.resize(static_cast<std::size_t>(lastSpace));
                    finish(line, lines);
                    // rest is empty when the overflowing glyph comes right after the space;
                    // shifting by penX then puts that glyph at 0.
                    const float shift = rest.empty() ? penX : rest.front().penX;
                    for (LineGlyph& g : rest) g.penX -= shift;
                    line.glyphs = std::move(rest);
                    penX -= shift;
                    hasInk = !line.glyphs.empty();
                } else {
                    // One word wider than the box: break between characters.
                    finish(line, lines);
                    penX = 0;
                    hasInk = false;
                }
                lastSpace = -1;
            }
            // Taken before the push, so it is the index this space is about to get.
            if (space) lastSpace = static_cast<int>(line.glyphs.size());
            line.glyphs.push_back(LineGlyph{std::move(*glyph), penX, space});
            hasInk = hasInk || !space;
            penX += line.glyphs.back().glyph.xAdvance;
            previous = shown;
        }
        // Text ending in a newline gets a last, empty line here: "a\n" makes two lines, while
        // empty text makes none.
        finish(line, lines);
    }

    TextLayoutResult result;
    float textWidth = 0;
    for (const Line& l : lines) textWidth = std::max(textWidth, l.width);
    const float textHeight = static_cast<float>(lines.size()) * lineHeight;
    result.boxWidth = growsWide ? textWidth : options.boxWidth;
    const bool growsTall = options.autoSize == AutoSize::Vertical || options.autoSize == AutoSize::Both;
    result.boxHeight = growsTall ? textHeight : options.boxHeight;

    float top = 0;
    // Text taller than the box gives a negative top: 60 in a box of 40 starts at -10 when centred
    // and at -20 when bottom-aligned, so it overflows instead of being cut.
    if (options.vAlign == VAlign::Center) top = (result.boxHeight - textHeight) / 2;
    if (options.vAlign == VAlign::Bottom) top = result.boxHeight - textHeight;
    auto lineLeft = [&](float width) {
        if (options.hAlign == HAlign::Center) return (result.boxWidth - width) / 2;
        if (options.hAlign == HAlign::Right) return result.boxWidth - width;
        return 0.0f;
    };

    float boundsLeft = lineLeft(textWidth);
    float boundsRight = boundsLeft + textWidth;
    if (!lines.empty()) {
        // Starts inverted so the first line sets both edges. Right-aligned lines of 100 and 60 in
        // a box of 120 start at 20 and 60, giving bounds from 20 to 120.
        boundsLeft = std::numeric_limits<float>::infinity();
        boundsRight = -boundsLeft;
    }
    std::size_t glyphCount = 0;
    for (const Line& l : lines) glyphCount += l.glyphs.size();
    result.glyphs.reserve(glyphCount);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const float left = lineLeft(l.width);
        const float lineTop = top + static_cast<float>(i) * lineHeight;
        boundsLeft = std::min(boundsLeft, left);
        boundsRight = std::max(boundsRight, left + l.width);
        result.lineWidths.push_back(l.width);
        for (const LineGlyph& g : l.glyphs) {
            // Spaces have already counted towards pen positions and need no quad.
            if (!g.glyph.texture) continue;
            result.glyphs.push_back(PlacedGlyph{
                g.glyph.texture,
                Rect{left + g.penX + g.glyph.xOffset, lineTop + g.glyph.yOffset, g.glyph.width, g.glyph.height}});
        }
    }
    result.textBounds = Rect{boundsLeft, top, boundsRight - boundsLeft, textHeight};
    return result;
}

}  // namespace engine
