// Arbitrary bytes as a BMFont descriptor, a Sparrow atlas descriptor and as text to lay out:
// parsing and building must never crash, and a laid-out text stays inside sane numbers.
#include "engine/assets/TextureAtlas.h"
#include "engine/assets/TextureAtlasDescriptor.h"
#include "engine/core/Log.h"
#include "engine/text/BMFontDescriptor.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// A small valid font with a kerning pair: "ab" advances 6 - 1 + 6 = 11. It has glyphs for only a
// few characters, so arbitrary text also meets missing ones.
const char* kFont = R"(<font><info size="10"/><common lineHeight="12" base="10"/>
    <pages><page id="0" file="p.png"/></pages><chars>
    <char id="32" xadvance="5"/><char id="97" x="0" y="0" width="5" height="8" xadvance="6"/>
    <char id="98" x="5" y="0" width="5" height="8" xadvance="6"/><char id="10" xadvance="0"/>
    </chars><kernings><kerning first="97" second="98" amount="-1"/></kernings></font>)";

// Aborts instead of using assert, so the check also works in builds with NDEBUG, and the fuzzer
// reports it as a crash.
void check(bool ok) {
    if (!ok) std::abort();
}

void layOut(engine::Font& font, std::string_view bytes, float width) {
    for (auto autoSize : {engine::AutoSize::None, engine::AutoSize::Vertical, engine::AutoSize::Both}) {
        engine::TextLayoutOptions o;
        o.boxWidth = width;
        o.boxHeight = 20;
        o.autoSize = autoSize;
        const auto r = engine::layoutText(font, engine::decodeUtf8(bytes), o);
        // Infinity would pass the `>= 0` test below, so it has to be ruled out here.
        check(std::isfinite(r.textBounds.width) && std::isfinite(r.textBounds.height));
        check(r.textBounds.width >= 0 && r.textBounds.height >= 0);
        // Only AutoSize::Both may change the box width. The other modes must hand it back
        // untouched, so an exact float comparison is right.
        check(autoSize == engine::AutoSize::Both || r.boxWidth == width);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto page = engine::Texture::fromPage(engine::TexturePage::blank(64, 32, 2.0f));

    if (auto d = engine::BMFontDescriptor::parse(bytes, "fuzz.xml")) {
        // One entry for each page file the descriptor names, all sharing the same blank page.
        std::vector<engine::TextureRef> pages(d->pageFiles.size(), page);
        // A descriptor that parses may still give no font; it is then skipped, which is not a
        // failure.
        if (auto font = engine::BitmapFont::create("fuzz", *d, pages, "fuzz.xml")) layOut(*font, "ab ba\nab", 30);
    }
    if (auto a = engine::TextureAtlasDescriptor::parse(bytes, "fuzz.xml")) {
        const auto atlas = engine::TextureAtlas::build(*a, page->page, "fuzz.xml");
        // Whatever rectangles the descriptor asks for, the regions built must end inside the 64 x
        // 32 page.
        for (const auto& [name, t] : atlas.textures()) check(t && t->region.right() <= 64 && t->region.bottom() <= 32);
    }
    // Built once, on the first call, and reused for every later input.
    static auto font = engine::BitmapFont::fromXml("fixed", kFont, page, "fixed.xml");
    // The first byte picks the width, 0 to 63 (130 gives 2), and the rest is the text. The size
    // test guards both data[0] and substr(1), which throws on an empty view; a single byte gives
    // an empty text.
    if (font && size > 0) layOut(*font, bytes.substr(1), static_cast<float>(data[0] % 64));
    return 0;
}
