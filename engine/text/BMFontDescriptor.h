// The contents of a BMFont XML descriptor, parsed and validated, before any page is attached.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One <char>: where the glyph sits on its page and how it is placed, in page pixels.
struct BMFontChar {
    char32_t id = 0;
    float x = 0, y = 0, width = 0, height = 0;
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

struct BMFontKerning {
    char32_t first = 0, second = 0;
    float amount = 0;
};

struct BMFontDescriptor {
    std::string face;       // <info face>; the registered name comes from the caller or this
    float size = 0;         // <info size>, the native size (BMFont writes it negative at times)
    float lineHeight = 0;   // <common lineHeight>
    float base = 0;         // <common base>: baseline from the top of a line
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pageFiles;  // index = page id
    std::vector<BMFontChar> chars;
    std::vector<BMFontKerning> kernings;

    // A document without <font>, <common lineHeight> or pages gives nullopt and one log
    // line naming the file; single malformed <char> or <kerning> entries are left out with
    // one summary line.
    static std::optional<BMFontDescriptor> parse(std::string_view xml, std::string_view sourceName);
};

}  // namespace engine
