// Drawing the demo atlas page pixel by pixel and cutting it into named textures.
#include "tools/demo/DemoAtlas.h"

#include "engine/assets/TextureAtlasDescriptor.h"
#include "engine/display/ImageData.h"
#include "engine/display/TexturePage.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace demo {
namespace {

using engine::Color;
using engine::ImageData;

// Bounds are half-open: column x0 + w and row y0 + h stay untouched, so rectangles laid edge to
// edge do not overlap, and a zero size draws nothing. Nothing is clipped here; callers keep inside
// the page.
void fillRect(ImageData& img, int x0, int y0, int w, int h, Color c) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) img.setPixel(x, y, c);
    }
}

}  // namespace

DemoAtlas::DemoAtlas() {
    // The page starts fully transparent, which is what shows around the gem diamonds.
    ImageData img(128, 128, Color{0, 0, 0, 0});
    engine::TextureAtlasDescriptor d;
    d.imagePath = "demo-atlas (generated)";
    // Only records a named region; the pixels are drawn separately, so both must use the same
    // coordinates.
    auto add = [&](const std::string& name, int x, int y, int w, int h) {
        engine::SubTextureEntry e;
        e.name = name;
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        e.width = static_cast<float>(w);
        e.height = static_cast<float>(h);
        d.subTextures.push_back(e);
    };

    // pattern at (0, 0)
    for (int y = 0; y < 32; ++y) {
        // The parity of the two cell numbers picks the colour: (20, 5) gives 1 + 0, odd, so
        // kPatternB; (20, 20) gives 1 + 1, even, so kPatternA.
        for (int x = 0; x < 32; ++x) img.setPixel(x, y, Color::rgb(((x / 16 + y / 16) % 2) ? kPatternB : kPatternA));
    }
    add("pattern", 0, 0, 32, 32);

    // panel at (32, 0)
    fillRect(img, 32, 0, 48, 48, Color::rgb(kPanelBorder));
    // Painted after the border and inset by 4 on each side, so a 4-pixel frame remains.
    fillRect(img, 36, 4, 40, 40, Color::rgb(kPanelFill));
    add("panel", 32, 0, 48, 48);

    // button at (0, 48)
    fillRect(img, 0, 48, 64, 32, Color::rgb(kButtonCap));
    // Covers columns 16 to 47 of the cap colour, leaving 16 pixels at each end.
    fillRect(img, 16, 48, 32, 32, Color::rgb(kButtonMiddle));
    add("button", 0, 48, 64, 32);

    // gems at (64 + 32 i % 2, 48 + 32 (i / 2))
    for (int i = 0; i < 4; ++i) {
        // Gem 3 lands at (96, 80) and ends at (128, 112), just inside the page.
        const int ox = 64 + 32 * (i % 2), oy = 48 + 32 * (i / 2);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // A diamond: |dx| + |dy| <= 15 around the centre of the cell.
                const float dx = std::abs(x + 0.5f - 16.0f), dy = std::abs(y + 0.5f - 16.0f);
                // Pixel centres sit at half steps, so row 1 has dy = 14.5 and takes only columns
                // 15 and 16 (dx = 0.5). Row 0 has dy = 15.5 and stays empty.
                if (dx + dy <= 15.0f) img.setPixel(ox + x, oy + y, Color::rgb(kGemColours[i]));
            }
        }
        add("gem-" + std::to_string(i), ox, oy, 32, 32);
    }

    // photo at (0, 80)
    for (int band = 0; band < 4; ++band) fillRect(img, band * 16, 80, 16, 48, Color::rgb(kPhotoBands[band]));
    add("photo", 0, 80, 64, 48);

    // Comes last because the image is moved into the page and cannot be drawn on afterwards.
    atlas_ = engine::TextureAtlas::build(d, engine::TexturePage::fromImage(std::move(img), 1.0f), d.imagePath);
}

}  // namespace demo
