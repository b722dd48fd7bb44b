// QuibloButton: texture names by colour and size, the cut and body width per size class, the label's look.
#include "engine/core/Log.h"
#include "engine/display/TextField.h"
#include "engine/display/Texture.h"
#include "engine/display/TexturePage.h"
#include "engine/display/ThreeSliceImage.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace quiblo {
namespace {

using testing::ScreenTest;

// Checks how a button turns a colour and size into a template name and a requested width into a
// stretched body between two fixed caps. The cap sizes are given for full-width templates and
// shrink with the texture, so one fixture uses the small generated templates and the other
// registers templates at base width to test the plain numbers. Buttons whose look alone matters
// are built locally, while the one that is touched has to be on the stage.
class QuibloButtonTest : public ScreenTest {};

// Templates at their base widths (the generated ones are a quarter of that), so
// the table's numbers apply unscaled.
class BaseWidthTemplates : public ScreenTest {
protected:
    // The parent's set-up runs first, and the templates are loaded after it, so that buttons find
    // these wide versions under the usual names.
    void SetUp() override {
        ScreenTest::SetUp();
        add("btn-template-blue", 334, 64);
        add("btn-template-blue-md", 388, 88);
        add("btn-template-red-lg", 568, 88);
        add("btn-template-disabled", 334, 64);
        Assets::loadManager(&fixture);
    }
    // The pages are blank because only the name and the size matter to the width arithmetic.
    void add(const std::string& name, int w, int h) {
        fixture.addTexture(name, engine::Texture::fromPage(engine::TexturePage::blank(w, h)));
    }
    engine::AssetManager fixture{1.0f};
};

TEST_F(QuibloButtonTest, TexturesFollowTheColourAndSizeClass) {
    struct Case {
        std::string color, size, texture;
        float labelSize;
    };
    // An empty size adds no suffix to the name and gives the smaller label; "md" and "lg" add
    // theirs and share the larger one.
    for (const Case& c : std::vector<Case>{{"blue", "", "btn-template-blue", 46},
                                           {"christmas", "md", "btn-template-christmas-md", 72},
                                           {"gray", "lg", "btn-template-gray-lg", 72}}) {
        QuibloButton b(c.color, "PLAY", 334, c.size);
        EXPECT_EQ(b.mTexture(), Assets::getTexture(c.texture)) << c.texture;
        // Needed beside the comparison above, which would also hold if both sides were null.
        ASSERT_NE(b.mTexture(), nullptr) << c.texture;
        EXPECT_EQ(b.label().fontSize(), c.labelSize) << c.texture;
        EXPECT_EQ(b.label().fontName(), "FixedSysE");
    }
}

TEST_F(BaseWidthTemplates, TheBodyIsTheRequestedWidthLessTheCapsOfTheSizeClass) {
    QuibloButton regular("blue");
    EXPECT_EQ(regular.requestedWidth(), 334);
    // The regular class takes off 100: 334 - 100 = 234. The drawn length is 50 + 234 + 49 = 333,
    // one less than requested.
    EXPECT_EQ(regular.bodyWidth(), 234);
    EXPECT_EQ(regular.length(), 333) << "caps 50 + 49 around the 235 middle";
    QuibloButton md("blue", "", 300, "md");
    // The medium class takes off 150, so 300 leaves 150.
    EXPECT_EQ(md.bodyWidth(), 150);
    QuibloButton lg("red", "", 400, "lg");
    EXPECT_EQ(lg.bodyWidth(), 200);
    lg.setWidth(500);
    // setWidth() applies the large class's deduction of 200 again: 500 - 200 = 300, and with the
    // caps 100 + 300 + 99 = 499.
    EXPECT_EQ(lg.bodyWidth(), 300);
    EXPECT_EQ(lg.length(), 499);
    const engine::ThreeSliceImage& image = lg.currentImage();
    EXPECT_EQ(image.cap1(), 100);
    EXPECT_EQ(image.cap2(), 99);
}

TEST_F(QuibloButtonTest, TheCutScalesWithTheTextureWidth) {
    // The generated regular template is 84 points wide: 84 / 334 of the base.
    QuibloButton b("blue", "OK", 220);
    const double k = 84.0 / 334;
    // k is about 0.2515, so the deduction of 100 shrinks to 25.15 and the body is about 194.85.
    EXPECT_NEAR(b.bodyWidth(), 220 - 100 * k, 1e-9);
    EXPECT_NEAR(b.length(), 220, 0.5) << "about the requested width";
    // 50 x 0.2515 = 12.57, rounded to 13. Such rounding is why the length above is only near 220.
    EXPECT_EQ(b.currentImage().cap1(), 13) << "50 base units, on a whole texture point";
}

TEST_F(QuibloButtonTest, UpdateTextureSwapsTheThemeAndKeepsTheWidth) {
    QuibloButton b("blue", "PLAY", 260);
    b.updateTexture("red", "lg");
    EXPECT_EQ(b.mColor(), "red");
    EXPECT_EQ(b.mSize(), "lg");
    EXPECT_EQ(b.currentImage().texture(), Assets::getTexture("btn-template-red-lg"));
    EXPECT_NEAR(b.length(), 260, 1.0);
    // Leaving out the size selects the regular template; the earlier "lg" is not kept.
    b.updateTexture("green");
    EXPECT_EQ(b.currentImage().texture(), Assets::getTexture("btn-template-green"));
}

TEST_F(QuibloButtonTest, HeldTheLabelGreysAndTheButtonKeepsItsSize) {
    QuibloButton& b = show(std::make_unique<QuibloButton>("blue", "RESUME", 220));
    EXPECT_EQ(b.label().color(), engine::Color::rgb(0xFFFFFF));
    // Measured on the stage before the touch, so a change of scale while held would show in the
    // comparison.
    const engine::Rect up = b.getBounds(stage.get());
    const engine::Point p = centreOf(b);
    touch(0, engine::TouchPhase::Began, p);
    EXPECT_EQ(b.state(), engine::Button::State::Down);
    EXPECT_EQ(b.label().color(), engine::Color::rgb(0x999999));
    EXPECT_EQ(b.getBounds(stage.get()), up) << "a held button does not shrink";
    EXPECT_EQ(b.currentImage().texture(), b.mTexture()) << "no down texture";
    // The touch ends before the button is disabled, so the last colour belongs to the disabled
    // state and not to a held one.
    touch(0, engine::TouchPhase::Ended, p);
    b.setEnabled(false);
    EXPECT_EQ(b.label().color(), engine::Color::rgb(0xA3A3A9));
}

TEST_F(QuibloButtonTest, TheLabelIsRaisedByATenthOfItsHeightAndHasAnInnerShadow) {
    QuibloButton b("blue", "OK", 120);
    const float h = b.label().textBounds().height;
    ASSERT_GT(h, 0);
    EXPECT_FLOAT_EQ(b.label().y(), -h / 10);
    b.setText("BACK");
    EXPECT_EQ(b.text(), "BACK");
    // The bounds are read again, since setText() has to work out the offset anew for the new text.
    EXPECT_FLOAT_EQ(b.label().y(), -b.label().textBounds().height / 10);
    ASSERT_TRUE(b.label().shadow().has_value());
    EXPECT_TRUE(b.label().shadow()->inner);
    EXPECT_EQ(b.label().shadow()->color, engine::Color::rgb(0x666666));
}

TEST_F(QuibloButtonTest, AnUnknownColourDrawsNothingButKeepsItsWidth) {
    // Capturing starts before the first button is made, because the missing template is reported
    // during construction.
    engine::LogCapture log;
    QuibloButton b("teal", "OK", 120);
    QuibloButton again("teal", "OK", 120);
    EXPECT_EQ(b.mTexture(), nullptr);
    // With no texture to measure, the length falls back to the requested width, so a layout still
    // reserves the space.
    EXPECT_EQ(b.length(), 120);
    EXPECT_EQ(b.skinHeight(), 0);
    // Two buttons lack the same template, yet it is logged once.
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("btn-template-teal"));
}

}  // namespace
}  // namespace quiblo
