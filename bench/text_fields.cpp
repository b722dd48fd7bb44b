// Costs of text: laying out a field (bitmap and TrueType) and drawing 50 laid-out fields into a draw list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/CountingBackend.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"

namespace {

// Times text layout and text drawing apart. The layout runs swap the string of one field on every
// pass, while the draw run builds its fields once and then only renders the stage. Both take their
// fonts from one shared registry, filled before the timed loops start.
const char* kTerminus = "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf";
const char* kText = "We're super excited to hear you're loving this game! Will you take a moment to rate us?";

// A bitmap font covering printable ASCII on one 256 x 256 page, 10 x 16 cells.
std::shared_ptr<engine::BitmapFont> asciiFont() {
    std::string xml = R"(<font><info face="Bench" size="16"/><common lineHeight="18" base="14"/>
        <pages><page id="0" file="bench.png"/></pages><chars>)";
    for (int c = 32; c < 127; ++c) {
        // Glyph cells run 25 to a row, so the 95 characters take four rows, 250 x 64 pixels of the
        // page. For 'A' (65), i is 33, which gives column 8, row 1: x = 80, y = 16.
        const int i = c - 32;
        xml += "<char id=\"" + std::to_string(c) + "\" x=\"" + std::to_string((i % 25) * 10) + "\" y=\"" +
               std::to_string((i / 25) * 16) + "\" width=\"9\" height=\"15\" xoffset=\"0\" yoffset=\"1\" xadvance=\"10\"/>";
    }
    xml += "</chars></font>";
    auto page = engine::Texture::fromPage(engine::TexturePage::blank(256, 256, 1.0f));
    return engine::BitmapFont::fromXml("Bench", xml, page, "bench.xml");
}

engine::FontRegistry& registry() {
    static engine::FontRegistry r;
    // The static initializer registers both fonts on the first call only; later calls just return
    // the same registry.
    static bool ready = [] {
        r.registerBitmapFont("Bench", asciiFont());
        r.registerTrueType("FixedSysE", kTerminus);
        return true;
    }();
    (void)ready;
    return r;
}

void layoutOnce(benchmark::State& state, const char* font) {
    engine::TextField field(300, 100, kText, font, 24);
    field.setFontRegistry(&registry());
    field.setAutoSize(engine::AutoSize::Vertical);
    // Starting at 0 makes the first pass add the dot, so it already differs from the text the
    // field was built with, and no two passes in a row set the same string.
    int flip = 0;
    for (auto _ : state) {
        // Changing the text forces a fresh layout each time.
        field.setText(flip++ % 2 ? kText : std::string(kText) + ".");
        benchmark::DoNotOptimize(field.textBounds());
    }
}

void BM_LayoutBitmapField(benchmark::State& state) { layoutOnce(state, "Bench"); }
void BM_LayoutTrueTypeField(benchmark::State& state) { layoutOnce(state, "FixedSysE"); }

// 50 laid-out fields (half bitmap, half TrueType) traversed and batched into the counting backend.
void BM_DrawFiftyFields(benchmark::State& state) {
    engine::Stage stage(960, 640);
    std::vector<std::unique_ptr<engine::TextField>> fields;
    for (int i = 0; i < 50; ++i) {
        auto f = std::make_unique<engine::TextField>(300, 40, "SCORE 0012345 LEVEL " + std::to_string(i),
                                                     i % 2 ? "Bench" : "FixedSysE", 24);
        f->setFontRegistry(&registry());
        // Three columns 320 apart and rows 38 apart: field 49 lands at x = 320, y = 608.
        f->setPosition(static_cast<float>((i % 3) * 320), static_cast<float>((i / 3) * 38));
        stage.addChild(*f);
        // Moving the pointer leaves the field itself in place, so the child added to the stage
        // stays valid.
        fields.push_back(std::move(f));
    }
    engine::CountingBackend backend(960, 640);
    for (auto _ : state) backend.render(stage);
    // These are the last frame's figures, not sums over the run.
    state.counters["draw_calls"] = backend.lastFrameStats().drawCalls;
    state.counters["quads"] = backend.lastFrameStats().quads;
}

BENCHMARK(BM_LayoutBitmapField);
BENCHMARK(BM_LayoutTrueTypeField);
BENCHMARK(BM_DrawFiftyFields);

}  // namespace
