// Text fields: font lookup by name, cached layout, auto-size through the display object, drawn quads and pixels.
#include "engine/display/TextField.h"

#include "MonoFont.h"
#include "engine/core/Log.h"
#include "engine/display/DropShadowFilter.h"
#include "engine/display/Stage.h"
#include "engine/render/CountingBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderContext.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TrueTypeFont.h"

#include <gtest/gtest.h>

namespace {

using engine::AutoSize;
using engine::HAlign;
using engine::Rect;
using engine::VAlign;

// Checks a text field from font lookup by name to finished pixels. The fixture owns a registry
// holding a fixed-width test font and hands out fields already tied to that registry. The cheaper
// cases stop at layout numbers or at a DrawList filled through a RenderContext; the others put the
// field on a Stage, render it headless and read the frame back. Exact pixel positions come from a
// small bitmap font with one solid block, while the TrueType cases need a font installed at this
// path. A stage takes its children by reference, so each test keeps its fields alive until
// rendering is done.
const char* kTerminus = "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf";

// GoogleTest builds a new fixture for each test, so registrations and the font's call counter
// start fresh. Fields are given the address of the registry and therefore must not outlive the
// fixture.
struct Fixture : ::testing::Test {
    engine::FontRegistry registry;
    // The fixture keeps its own reference to the object it registers, which lets a test read
    // glyphCalls while fields are using the same font through the registry.
    std::shared_ptr<testing_fonts::MonoFont> mono = std::make_shared<testing_fonts::MonoFont>();
    void SetUp() override { registry.registerFont("mono", mono); }
    std::unique_ptr<engine::TextField> field(float w, float h, std::string text, std::string font = "mono",
                                             float size = 10) {
        auto f = std::make_unique<engine::TextField>(w, h, std::move(text), std::move(font), size);
        f->setFontRegistry(&registry);
        return f;
    }
};

using TextFieldTest = Fixture;

// Counts glyph lookups to tell whether a layout ran, since the cached result would look the same
// from outside.
TEST_F(TextFieldTest, LaysOutOnlyWhenSomethingChanged) {
    auto f = field(100, 40, "abc");
    f->textBounds();
    const int calls = mono->glyphCalls;
    EXPECT_GT(calls, 0);
    f->textBounds();
    // Setting the text it already has must not discard the cached layout, and neither may the
    // colour change below.
    f->setText("abc");
    f->setColor(engine::Color::rgb(0xFF0000));  // drawing only
    f->textBounds();
    EXPECT_EQ(mono->glyphCalls, calls);
    f->setText("abcd");
    // Four characters of 10 each. The new width shows that the cache was dropped, and the higher
    // call count that the font was asked again.
    EXPECT_FLOAT_EQ(f->textBounds().width, 40);
    EXPECT_GT(mono->glyphCalls, calls);
}

// Auto-size changes what the field reports as its own size. The box stays in unscaled units, while
// height() includes the scale: a box of 40 at scale 2 gives 80.
TEST_F(TextFieldTest, AutoSizeChangesTheBoundsOfTheField) {
    auto f = field(30, 20, "abc def");
    // The width of 30 is kept, so the text breaks at the space into "abc" and "def": two lines of
    // 20 make 40.
    f->setAutoSize(AutoSize::Vertical);
    EXPECT_FLOAT_EQ(f->boxWidth(), 30);
    EXPECT_FLOAT_EQ(f->boxHeight(), 40);
    EXPECT_FLOAT_EQ(f->height(), 40);
    f->setScale(2);
    EXPECT_FLOAT_EQ(f->height(), 80);
    f->setScale(1);
    // Now the width follows the text, 7 characters of 10, on a single line. The height falls back
    // to the 20 given at construction, so the earlier vertical growth must not have overwritten
    // it.
    f->setAutoSize(AutoSize::Horizontal);
    EXPECT_FLOAT_EQ(f->width(), 70);
    EXPECT_FLOAT_EQ(f->height(), 20);
    EXPECT_EQ(f->numLines(), 1);
}

TEST_F(TextFieldTest, UnknownFontIsLoggedOnceAndPickedUpWhenRegistered) {
    // The capture has to exist before the first lookup, or the one expected line would be missed.
    engine::LogCapture capture;
    auto a = field(100, 20, "ab", "LaterFont");
    auto b = field(100, 20, "cd", "LaterFont");
    EXPECT_EQ(a->font(), nullptr);
    EXPECT_EQ(b->font(), nullptr);
    // Two fields ask for the same missing name, yet one line is logged, so the memory of what was
    // reported cannot live in a single field.
    EXPECT_EQ(capture.lineCount(), 1) << capture.text();
    EXPECT_TRUE(capture.contains("font not found: LaterFont"));
    engine::DrawList list;
    engine::RenderContext ctx(list, nullptr, engine::Matrix{});
    // Rendering without a font is allowed and adds no quads. It also means the null result was
    // seen by the field once more before the font arrives.
    a->render(ctx);
    EXPECT_EQ(list.quadCount(), 0);
    // The field is not told about the registration. Its next render must look the name up again,
    // so a failed lookup may not be cached for good; "ab" then gives two quads.
    registry.registerFont("LaterFont", mono);
    a->render(ctx);
    EXPECT_EQ(list.quadCount(), 2);
}

TEST_F(TextFieldTest, GlyphsBecomeQuadsOfOneBatchWithTheFieldColour) {
    auto f = field(100, 40, "ab c", "mono", 10);
    // Left and top alignment put the pen at the field's origin, which makes the vertex position
    // below a plain sum.
    f->setHAlign(HAlign::Left);
    f->setVAlign(VAlign::Top);
    f->setColor(engine::Color::rgb(0x336699));
    engine::DrawList list;
    engine::RenderContext ctx(list, nullptr, engine::Matrix::translation(5, 7));
    f->render(ctx);
    // Four characters but three quads, as the space has nothing to draw.
    EXPECT_EQ(list.quadCount(), 3);
    ASSERT_EQ(list.drawCallCount(), 1);
    // The mono font asks for no smoothing and the batch carries that on; the TrueType case further
    // down expects the opposite.
    EXPECT_FALSE(list.batches()[0].smoothing);
    const engine::Vertex& first = list.vertices()[0];
    // The translation of the context (5, 7) plus the glyph's offset inside its cell at size 10,
    // which is (1, 2): the first corner lies at (6, 9).
    EXPECT_FLOAT_EQ(first.x, 5 + 1);
    EXPECT_FLOAT_EQ(first.y, 7 + 2);
    EXPECT_EQ(first.color, engine::Color::rgb(0x336699));
}

// A bitmap font whose glyph 'A' is a solid 6 x 10 block on its page.
std::shared_ptr<engine::BitmapFont> blockFont() {
    // Only the 6 x 10 block is painted. The rest of the page keeps the default pixel value, so
    // sampling past the block's edge would show up as a wrong colour in the pixel tests.
    engine::ImageData page(32, 16);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x) page.setPixel(x, y, {255, 255, 255, 255});
    // The native size is 10, so text at size 20 doubles each number here: the block becomes 12 x
    // 20, its yoffset 2 and the advance 16. The space has an advance but no area.
    const char* xml = R"(<font><info face="Block" size="10"/><common lineHeight="12" base="10"/>
        <pages><page id="0" file="block.png"/></pages>
        <chars><char id="65" x="0" y="0" width="6" height="10" xoffset="0" yoffset="1" xadvance="8"/>
        <char id="32" x="0" y="0" width="0" height="0" xadvance="8"/></chars></font>)";
    auto texture = engine::Texture::fromPage(engine::TexturePage::fromImage(std::move(page), 1.0f));
    return engine::BitmapFont::fromXml("Block", xml, texture, "block.xml");
}

// Enlarging the glyph by a whole factor must keep hard edges, so the pixels on both sides of an
// edge are compared with exact colours.
TEST_F(TextFieldTest, BitmapTextIsDrawnCrispAtTwiceItsSize) {
    registry.registerBitmapFont("Block", blockFont());
    engine::Stage stage(100, 50);
    // Size 20 is twice the native size. The advances are 16 for 'A' and 16 for the space, which is
    // why the second 'A' starts at 32.
    auto f = field(100, 50, "A A", "Block", 20);
    f->setHAlign(HAlign::Left);
    f->setVAlign(VAlign::Top);
    f->setColor(engine::Color::rgb(0xFF0000));
    stage.addChild(*f);
    engine::HeadlessRenderer renderer(100, 50);
    ASSERT_TRUE(renderer.ok());
    renderer.render(stage);
    const engine::ImageData pixels = renderer.readPixels();
    // Each 'A' is 12 x 20 at (pen, 2); the second starts at 32.
    for (int x0 : {0, 32}) {
        EXPECT_EQ(pixels.pixel(x0 + 1, 3), engine::Color::rgb(0xFF0000)) << x0;
        // The last column and row of the block: 12 wide from x0 ends at x0 + 11, and 20 high from
        // y 2 ends at y 21.
        EXPECT_EQ(pixels.pixel(x0 + 11, 21), engine::Color::rgb(0xFF0000)) << x0;
        EXPECT_EQ(pixels.pixel(x0 + 12, 10), engine::Color::rgb(0x000000)) << x0;  // past the glyph: no blur
        EXPECT_EQ(pixels.pixel(x0 + 5, 1), engine::Color::rgb(0x000000)) << x0;
    }
    EXPECT_EQ(pixels.pixel(20, 10), engine::Color::rgb(0x000000));  // the space
}

// The ink of a rendered frame: the bounding box of pixels that are not the background.
Rect inkBounds(const engine::ImageData& img) {
    // The minimum starts past the image and the maximum before it, so the first ink pixel sets all
    // four. A maximum still at -1 afterwards means that no ink was found.
    int minX = img.width, minY = img.height, maxX = -1, maxY = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const engine::Color c = img.pixel(x, y);
            // One channel above 40 is enough to count as ink. Fainter edge pixels are left out, so
            // the box can come out slightly tighter than the drawn glyphs.
            if (c.r > 40 || c.g > 40 || c.b > 40) {
                minX = std::min(minX, x), minY = std::min(minY, y);
                maxX = std::max(maxX, x), maxY = std::max(maxY, y);
            }
        }
    if (maxX < 0) return {};
    // The maxima are inclusive, hence the + 1: ink in columns 3 to 5 has a width of 3.
    return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
            static_cast<float>(maxY - minY + 1)};
}

TEST_F(TextFieldTest, TrueTypeTextDrawsInsideItsBoundsAtTwoSizes) {
    // The remaining checks need a real font, so the test stops here if the file cannot be opened.
    ASSERT_TRUE(registry.registerTrueType("FixedSysE", kTerminus));
    float heights[2] = {};
    int i = 0;
    for (float size : {12.0f, 36.0f}) {
        engine::Stage stage(320, 120);
        auto f = field(300, 100, "HELLO", "FixedSysE", size);
        f->setPosition(10, 10);
        stage.addChild(*f);
        engine::HeadlessRenderer renderer(320, 120);
        ASSERT_TRUE(renderer.ok());
        renderer.render(stage);
        // The ink is measured in stage pixels and the text bounds in the field's own coordinates.
        // The position of 10 is added in the comparisons, with one more pixel allowed for rounding
        // at the edges.
        const Rect ink = inkBounds(renderer.readPixels());
        const Rect text = f->textBounds();
        ASSERT_GT(ink.width, 0) << "nothing drawn at size " << size;
        // The ink lies inside the text block (offset by the field's position), and fills most of its width.
        EXPECT_GE(ink.x, 10 + text.x - 1) << size;
        EXPECT_LE(ink.right(), 10 + text.right() + 1) << size;
        EXPECT_GE(ink.y, 10 + text.y - 1) << size;
        EXPECT_LE(ink.bottom(), 10 + text.bottom() + 1) << size;
        EXPECT_GT(ink.width, text.width * 0.7f) << size;
        heights[i++] = ink.height;
        // Centred in the box by default.
        EXPECT_NEAR(text.x + text.width / 2, 150, 0.01);
        EXPECT_NEAR(text.y + text.height / 2, 50, 0.01);
    }
    // 36 is three times 12. The tolerance is wide because at the small size a single pixel of
    // rounding is a large share of the height.
    EXPECT_NEAR(heights[1] / heights[0], 3.0, 0.6);
}

// Batches break when the texture changes, so one draw call shows that letters, digits, punctuation
// and the accented character lie on one page.
TEST_F(TextFieldTest, TrueTypeGlyphsOfOneSizeShareOnePage) {
    ASSERT_TRUE(registry.registerTrueType("FixedSysE", kTerminus));
    auto f = field(300, 100, "Mixed text, with digits 0123 and \xC3\xA9", "FixedSysE", 24);
    engine::DrawList list;
    engine::RenderContext ctx(list, nullptr, engine::Matrix{});
    f->render(ctx);
    // The text has 28 characters that are not spaces. The loose limit keeps the test from
    // depending on the exact count.
    EXPECT_GT(list.quadCount(), 20);
    EXPECT_EQ(list.drawCallCount(), 1);
    EXPECT_TRUE(list.batches()[0].smoothing);
}

}  // namespace

namespace {

// Runs the same glyph through the filter twice and samples three columns of one row: 23 is right
// of the glyph, 11 is at its left edge and 18 is well inside.
TEST_F(TextFieldTest, DropShadowFiltersDrawAroundAndInsideTheText) {
    registry.registerBitmapFont("Block", blockFont());
    for (bool inner : {false, true}) {
        engine::Stage stage(100, 60);
        auto f = field(60, 40, "A", "Block", 20);
        f->setHAlign(HAlign::Left);
        f->setVAlign(VAlign::Top);
        f->setColor(engine::Color::rgb(0xFF0000));
        f->setPosition(10, 10);
        // Cast 4 points straight to the right, sharp, in blue.
        f->setFilter(std::make_shared<engine::DropShadowFilter>(4, 0, engine::Color::rgb(0x0000FF), 1, 0, 1, 1, inner));
        stage.addChild(*f);
        engine::HeadlessRenderer renderer(100, 60);
        ASSERT_TRUE(renderer.ok());
        renderer.render(stage);
        const engine::ImageData px = renderer.readPixels();
        // The glyph block covers x 10..21, y 12..31.
        const engine::Color right = px.pixel(23, 20), innerLeft = px.pixel(11, 20), middle = px.pixel(18, 20);
        if (!inner) {
            // Shifted by 4, the outer shadow covers x 14 to 25. Column 23 is therefore shadow
            // without glyph, and at column 18 the text covers it.
            EXPECT_GT(right.b, 200) << "outer shadow right of the glyph";
            EXPECT_LT(right.r, 60);
            EXPECT_EQ(middle, engine::Color::rgb(0xFF0000));
        } else {
            EXPECT_LT(right.b, 40) << "an inner shadow stays inside the glyph";
            // The inner shadow fills the part of the glyph that its shifted copy leaves free, x 10
            // to 13. Column 11 is in that band and column 18 is past it.
            EXPECT_GT(innerLeft.b, 100) << "inner shadow along the left edge";
            EXPECT_EQ(middle, engine::Color::rgb(0xFF0000));
        }
    }
}

}  // namespace

namespace {

// An 'A' of the block font at size 20 drawn at (10, 10): the glyph covers x 10..21, y 12..31, two
// screen pixels per glyph texel. Red text on black, with the shadow given.
engine::ImageData blockWithShadow(Fixture& fx, std::optional<engine::TextShadow> shadow, engine::Color text = engine::Color::rgb(0xFF0000)) {
    // Each call builds the font anew and registers it under the same name. Since these fonts have
    // identical pixels, a test may call this repeatedly on one fixture.
    fx.registry.registerBitmapFont("Block", blockFont());
    engine::Stage stage(60, 50);
    auto f = fx.field(40, 30, "A", "Block", 20);
    f->setHAlign(HAlign::Left);
    f->setVAlign(VAlign::Top);
    f->setColor(text);
    f->setPosition(10, 10);
    f->setShadow(shadow);
    stage.addChild(*f);
    engine::HeadlessRenderer renderer(60, 50);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns an image.
    EXPECT_TRUE(renderer.ok());
    renderer.render(stage);
    return renderer.readPixels();
}

TEST_F(TextFieldTest, ShadowsAreDrawnFromTheGlyphs) {
    const engine::Color red = engine::Color::rgb(0xFF0000), black = engine::Color::rgb(0x000000);
    const engine::Color blue = engine::Color::rgb(0x0000FF);
    // Red over black, tinted three quarters towards blue (rounded by the blend).
    const engine::Color shaded{64, 0, 191, 255};
    // One row is a shadow and a single pixel to look at. The outer shadow, moved by (4, 2), covers
    // x 14 to 25 and y 14 to 33. An angle of 45 degrees at distance 2.83 is a move of about (2,
    // 2), so the inner band is x 10 to 11 and y 12 to 13; 225 degrees reverses the move and puts
    // the band at the right and bottom edges.
    struct Case {
        const char* name;
        engine::TextShadow shadow;
        int x, y;
        engine::Color expected;
    } cases[] = {
        // Outer: the glyph again, 4 points right and 2 down, behind the text.
        {"outer, right of the glyph", {blue, 1, 4, 2, false}, 23, 20, blue},
        {"outer, below the glyph", {blue, 1, 4, 2, false}, 16, 33, blue},
        {"outer, not above the glyph", {blue, 1, 4, 2, false}, 16, 11, black},
        {"outer, the text on top", {blue, 1, 4, 2, false}, 16, 20, red},
        {"outer, three quarters", {blue, 0.75f, 4, 2, false}, 23, 20, {0, 0, 191, 255}},
        // Inner at 45 degrees: one glyph texel (two pixels) in from the top and the left edges.
        {"inner, left edge", engine::TextShadow::atAngle(2.83f, 45, blue, 0.75f, true), 11, 20, shaded},
        {"inner, top edge", engine::TextShadow::atAngle(2.83f, 45, blue, 0.75f, true), 16, 13, shaded},
        {"inner, past the band", engine::TextShadow::atAngle(2.83f, 45, blue, 0.75f, true), 12, 20, red},
        {"inner, lower right lit", engine::TextShadow::atAngle(2.83f, 45, blue, 0.75f, true), 21, 31, red},
        {"inner, never outside", engine::TextShadow::atAngle(2.83f, 45, blue, 0.75f, true), 22, 32, black},
        // Inner from below right lights the other edges.
        {"inner, lit from above left", engine::TextShadow::atAngle(2.83f, 225, blue, 1, true), 21, 20, blue},
        {"inner, lit side", engine::TextShadow::atAngle(2.83f, 225, blue, 1, true), 11, 20, red},
    };
    for (const Case& c : cases) {
        const engine::ImageData px = blockWithShadow(*this, c.shadow);
        const engine::Color got = px.pixel(c.x, c.y);
        // A difference of 1 per channel is accepted, as a blend such as 63.75 may round either
        // way.
        EXPECT_NEAR(got.r, c.expected.r, 1) << c.name;
        EXPECT_NEAR(got.g, c.expected.g, 1) << c.name;
        EXPECT_NEAR(got.b, c.expected.b, 1) << c.name;
    }
}

// Shadows set with setShadow have to be plain quads, so that a label costs no extra texture pass,
// unlike an effect that first draws into a texture.
TEST_F(TextFieldTest, AShadowedLabelNeedsNoRenderTarget) {
    registry.registerBitmapFont("Block", blockFont());
    engine::Stage stage(200, 60);
    std::vector<std::unique_ptr<engine::TextField>> labels;
    for (bool inner : {false, true}) {
        auto f = field(80, 30, "AA A", "Block", 20);
        f->setShadow(engine::TextShadow::atAngle(3, 45, engine::Color::rgb(0x666666), 0.75f, inner));
        f->setX(inner ? 100.0f : 0.0f);
        stage.addChild(*f);
        // The stage refers to the field itself, so the field must survive the loop. Moving the
        // unique_ptr leaves the object at the same address.
        labels.push_back(std::move(f));
    }
    engine::CountingBackend backend(200, 60);
    backend.render(stage);
    // The second frame is the one lastFrameStats describes, after any first-use work is over,
    // while the render target check covers both frames.
    backend.render(stage);
    EXPECT_EQ(backend.texturesRendered(), 0);
    // The outer shadow shares the glyph page with the text, so both fields' text is one batch; the
    // inner shadow's mask is the second.
    EXPECT_EQ(backend.lastFrameStats().drawCalls, 2);
    // "AA A" has three visible glyphs. Each field draws three shadow quads and three text quads,
    // 12 in all.
    EXPECT_EQ(backend.lastFrameStats().quads, 3 * 2 + 3 * 2);
}

TEST_F(TextFieldTest, InnerShadowFollowsTextChangesAndSharesItsMask) {
    registry.registerBitmapFont("Block", blockFont());
    engine::Stage stage(100, 40);
    const auto shadow = engine::TextShadow::atAngle(2.83f, 45, engine::Color::rgb(0x0000FF), 1, true);
    auto a = field(40, 30, "A", "Block", 20);
    // The second field starts empty, so during the first frame only the other one has a glyph that
    // needs the mask.
    auto b = field(40, 30, "", "Block", 20);
    for (auto* f : {a.get(), b.get()}) {
        f->setHAlign(HAlign::Left);
        f->setVAlign(VAlign::Top);
        f->setColor(engine::Color::rgb(0xFF0000));
        f->setShadow(shadow);
        stage.addChild(*f);
    }
    b->setX(50);
    engine::HeadlessRenderer renderer(100, 40);
    renderer.render(stage);
    b->setText("A");  // laid out later, on the mask the first field made
    renderer.render(stage);
    const engine::ImageData px = renderer.readPixels();
    // With the pen at 0 the glyph covers x 0 to 11, and the shadow band is its first two columns.
    // The second field repeats this 50 further right: 51 lies in the band, 55 past it.
    EXPECT_EQ(px.pixel(1, 10), engine::Color::rgb(0x0000FF));
    EXPECT_EQ(px.pixel(51, 10), engine::Color::rgb(0x0000FF));
    EXPECT_EQ(px.pixel(55, 10), engine::Color::rgb(0xFF0000));
    // Clearing the shadow must show on the next frame: the pixel that was blue turns back to the
    // text's red.
    b->setShadow(std::nullopt);
    renderer.render(stage);
    EXPECT_EQ(renderer.readPixels().pixel(51, 10), engine::Color::rgb(0xFF0000));
}

}  // namespace
