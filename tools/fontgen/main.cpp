// Font baker: writes the game's five bitmap fonts into the fonts folder.
#include "tools/fontgen/FontBaker.h"

#include <cairo.h>

#include <cstdio>
#include <string>

// Bakes the five sizes with one opened font. A size that fails sets the exit code to 1 while the
// others are still tried; missing options end with 2 before anything is opened.
int main(int argc, char** argv) {
    std::string font, out, preview;
    // Options go in pairs, so a last name without a value is ignored, and an unknown name is
    // skipped with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--font") font = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--preview") preview = argv[i + 1];
    }
    if (font.empty() || out.empty()) {
        std::fprintf(stderr, "usage: quiblo_fontgen --font FILE.ttf --out DIR [--preview PREFIX]\n");
        return 2;
    }
    const fontgen::FontSpec specs[] = {{"FixedSys72Reg", "FixedSys72Reg-2_0", 72},
                                       {"FixedSys48Reg", "FixedSys48Reg-3_0", 48},
                                       {"FixedSys36Reg", "FixedSys36Reg-2_0", 36},
                                       {"FixedSys28Reg", "FixedSys28Reg-2_0", 28},
                                       {"FixedSys24Reg", "FixedSys24Reg-3_0", 24}};
    int rc = 0;
    {
        fontgen::FontBaker baker;
        if (!baker.open(font)) return 1;
        if (!preview.empty()) baker.setPreviewPath(preview);
        for (const auto& s : specs) {
            if (!baker.bake(s, out)) rc = 1;
        }
    }
    // Cairo allows this reset only once no cairo object is in use, so the block above ends the
    // baker first.
    cairo_debug_reset_static_data();
    return rc;
}
