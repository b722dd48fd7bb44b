// One frame of a busy scene: 2,000 atlas images over two textures plus 50 bitmap-font text fields.
#include <benchmark/benchmark.h>

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/CountingBackend.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"

using namespace engine;

namespace {

// 16 x 16 cells of 32 x 32 pixels: a tile atlas page.
TextureRef atlasPage(Color c) {
    ImageData img(512, 512, c);
    return Texture::fromPage(TexturePage::fromImage(std::move(img)));
}

std::string fontXml() {
    std::string xml = R"(<font><info face="Bench" size="16"/><common lineHeight="18" base="14"/>
        <pages><page id="0" file="bench.png"/></pages><chars>)";
    for (int i = 0; i < 26; ++i)
        xml += "<char id=\"" + std::to_string(65 + i) + "\" x=\"" + std::to_string(i * 9) +
               "\" y=\"0\" width=\"8\" height=\"14\" xoffset=\"0\" yoffset=\"2\" xadvance=\"9\"/>";
    xml += R"(<char id="32" x="0" y="0" width="0" height="0" xadvance="6"/></chars></font>)";
    return xml;
}

// The scene: 20 layers of 100 tiles, alternating atlas A and B per layer (as the board stacks layers),
// then 50 text fields of 12 glyphs on top. In drawing order the page changes 19 times among the tiles
// and once more to the font page: 21 runs of one texture, so 21 draw calls.
struct Scene {
    Stage stage{960, 640};
    FontRegistry fonts;
    std::vector<std::unique_ptr<DisplayObject>> keep;

    Scene() {
        auto a = atlasPage({200, 80, 80, 255}), b = atlasPage({80, 80, 200, 255});
        ImageData fontPixels(256, 16, {255, 255, 255, 255});
        fonts.registerBitmapFont("Bench", BitmapFont::fromXml("Bench", fontXml(), Texture::fromPage(TexturePage::fromImage(fontPixels)),
                                                             "bench.xml"));
        for (int layer = 0; layer < 20; ++layer) {
            auto& box = stage.addOwnedChild(std::make_unique<Container>());
            box.setPosition(static_cast<float>(layer * 3), static_cast<float>(layer * 2));
            const TextureRef& atlas = layer % 2 ? b : a;
            for (int i = 0; i < 100; ++i) {
                const int cell = (layer * 100 + i) % 256;
                auto tex = Texture::subTexture(atlas, {static_cast<float>(cell % 16 * 32), static_cast<float>(cell / 16 * 32), 32, 32});
                auto& img = box.addOwnedChild(std::make_unique<Image>(tex));
                img.setPosition(static_cast<float>(i % 10 * 60 + 100), static_cast<float>(i / 10 * 50 + 40));
            }
        }
        for (int t = 0; t < 50; ++t) {
            auto field = std::make_unique<TextField>(200, 24, "SCORE TWELVE", "Bench", 16, Color{255, 255, 255, 255});
            field->setFontRegistry(&fonts);
            field->setPosition(static_cast<float>(t % 5 * 190), static_cast<float>(t / 5 * 60 + 10));
            stage.addOwnedChild(std::move(field));
        }
    }
};

// Runs of one texture in drawing order, counted from the tree itself (text fields draw from the font page).
int textureRuns(const Container& c, const void*& last) {
    int runs = 0;
    for (int i = 0; i < c.numChildren(); ++i) {
        const DisplayObject* o = c.getChildAt(i);
        const void* page = nullptr;
        if (auto* box = dynamic_cast<const Container*>(o)) {
            runs += textureRuns(*box, last);
            continue;
        }
        if (auto* img = dynamic_cast<const Image*>(o)) page = img->texture()->page.get();
        if (dynamic_cast<const TextField*>(o)) page = &typeid(TextField);
        if (page != last) ++runs;
        last = page;
    }
    return runs;
}

void BM_FrameIntoCountingBackend(benchmark::State& state) {
    Scene scene;
    CountingBackend backend(960, 640);
    backend.render(scene.stage);  // first frame lays out the text
    for (auto _ : state) {
        backend.render(scene.stage);
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls"] = backend.lastFrameStats().drawCalls;
    state.counters["quads"] = backend.lastFrameStats().quads;
    const void* last = nullptr;
    state.counters["texture_runs"] = textureRuns(scene.stage, last);
}
BENCHMARK(BM_FrameIntoCountingBackend)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same with every tile layer moving each frame, so transforms are recomputed too.
void BM_FrameWithMovingLayers(benchmark::State& state) {
    Scene scene;
    CountingBackend backend(960, 640);
    backend.render(scene.stage);
    float t = 0;
    for (auto _ : state) {
        t += 1;
        for (int i = 0; i < 20; ++i)
            if (auto* layer = dynamic_cast<Container*>(scene.stage.getChildAt(i)))
                for (int k = 0; k < layer->numChildren(); ++k) layer->getChildAt(k)->setY(static_cast<float>(k / 10 * 50 + 40) + (static_cast<int>(t) % 2));
        backend.render(scene.stage);
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls"] = backend.lastFrameStats().drawCalls;
}
BENCHMARK(BM_FrameWithMovingLayers)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameIntoHeadlessRenderer(benchmark::State& state) {
    Scene scene;
    HeadlessRenderer out(960, 640);
    out.render(scene.stage);  // uploads the pages once
    for (auto _ : state) {
        out.render(scene.stage);
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls"] = out.lastFrameStats().drawCalls;
    state.counters["quads"] = out.lastFrameStats().quads;
}
BENCHMARK(BM_FrameIntoHeadlessRenderer)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
