// Shared font behaviour: reporting a missing glyph once.
#include "engine/text/Font.h"

#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Font::reportMissingGlyph(char32_t c) {
    if (!reportedMissing_.insert(c).second) return;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    log("font " + name_ + " has no glyph " + code + "; it is skipped");
}

}  // namespace engine
