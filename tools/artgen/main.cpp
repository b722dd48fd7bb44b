// Art generator: draws the game's texture atlases for one asset scale, or the splash images.
#include "tools/artgen/ArtFont.h"
#include "tools/artgen/AtlasBuilder.h"
#include "tools/artgen/BoardPreview.h"
#include "tools/artgen/HudPreview.h"
#include "tools/artgen/Manifest.h"
#include "tools/artgen/SplashArt.h"
#include "tools/artgen/TextureCatalog.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {
// Parses the options, builds and checks the texture list, then writes the requested outputs.
// Duplicate names, the manifest, the prefix filter and --list are dealt with first, as they need
// no font. After the font is loaded, one run can produce several outputs, and a failed one sets
// the exit code without stopping the rest. The program returns 2 for a bad command line, 1 for a
// failure and 0 for success.
int usage() {
    std::fprintf(stderr,
                 "usage: quiblo_artgen --font FILE.ttf [--manifest FILE] (--scale S --out DIR [--contact-sheet FILE.png] | --splash DIR | --preview FILE.png | --hud-preview FILE.png | --list)\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string font, out, sheet, splash, preview, hud, manifest, only;
    double scale = 0;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument as the value and moves i past it. At the end of the line it
        // returns false, so an option without its value matches no test below and falls through to
        // usage.
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--font" && next(font)) continue;
        if (a == "--out" && next(out)) continue;
        if (a == "--contact-sheet" && next(sheet)) continue;
        if (a == "--splash" && next(splash)) continue;
        if (a == "--preview" && next(preview)) continue;
        if (a == "--hud-preview" && next(hud)) continue;
        if (a == "--manifest" && next(manifest)) continue;
        if (a == "--only" && next(only)) continue;  // review aid: keep names with this prefix
        if (a == "--list") { list = true; continue; }
        // atof gives 0 for text that is not a number, and the check further down treats that as no
        // scale given.
        if (a == "--scale" && next(v)) { scale = std::atof(v.c_str()); continue; }
        return usage();
    }

    artgen::TextureList textures = artgen::TextureCatalog::build();
    std::set<std::string> seen;
    for (const auto& t : textures) {
        // insert reports false in second when the name is already in the set, which is kept for
        // the manifest check.
        if (!seen.insert(t.name).second) {
            std::fprintf(stderr, "artgen: texture %s is defined twice\n", t.name.c_str());
            return 1;
        }
    }
    if (!manifest.empty()) {
        // Refuse to build atlases that lack a name the game asks for.
        auto names = artgen::Manifest::load(manifest);
        if (!names) return 1;
        int missing = 0;
        for (const auto& n : *names) {
            if (!seen.count(n)) {
                std::fprintf(stderr, "artgen: the manifest names %s but nothing draws it\n", n.c_str());
                // Counts on instead of returning, so that one run reports each missing name.
                ++missing;
            }
        }
        if (missing) return 1;
    }
    // Filters after the manifest check, which therefore still sees the full set of names. The
    // list, the atlases and both previews get the reduced set.
    if (!only.empty()) {
        artgen::TextureList kept;
        for (auto& t : textures) {
            // Searching backwards from position 0 can only match at the start, which makes this a
            // prefix test.
            if (t.name.rfind(only, 0) == 0) kept.push_back(t);
        }
        textures = kept;
    }
    if (list) {
        for (const auto& t : textures) std::printf("%s\n", t.name.c_str());
        return 0;
    }
    // A font and at least one output are required, and a positive scale also needs --out. For
    // example, --scale 2 without --out ends here, while --splash needs no scale.
    if (font.empty() || (scale <= 0 && splash.empty() && preview.empty() && hud.empty()) || (scale > 0 && out.empty())) return usage();
    if (!artgen::ArtFont::load(font)) return 1;

    // No step from here on returns early, so the release at the end is reached whether or not an
    // output failed.
    int rc = 0;
    if (scale > 0) {
        // Pages stay within 2048 x 2048 (4096 for the 2x set).
        const int page = scale > 1.5 ? 4096 : 2048;
        artgen::AtlasBuilder builder(scale, page, page);
        const artgen::AtlasStats stats = builder.build(textures, out, sheet);
        std::printf("artgen: %gx: %d textures on %d pages, %.1f MB decoded\n", scale, stats.textures, stats.pages,
                    stats.decodedBytes / (1024.0 * 1024.0));
        if (!stats.ok) rc = 1;
    }
    // The && skips each output whose path was not given, so an option left out does not count as a
    // failure.
    if (!preview.empty() && !artgen::BoardPreview::write(textures, preview)) rc = 1;
    if (!splash.empty() && !artgen::SplashArt::writeAll(splash)) rc = 1;
    if (!hud.empty() && !artgen::HudPreview::write(textures, hud)) rc = 1;
    artgen::ArtFont::release();
    return rc;
}
