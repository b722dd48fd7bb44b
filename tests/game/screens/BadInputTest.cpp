// Panels against bad input: missing textures, texts longer than their boxes, every stage size, saturated counts.
#include <climits>
#include <functional>

#include "engine/core/Log.h"
#include "engine/display/NineSliceImage.h"
#include "engine/display/TextField.h"
#include "engine/render/CountingBackend.h"
#include "engine/render/HeadlessRenderer.h"
#include "game/AddPIPs.h"
#include "game/Alert.h"
#include "game/Credits.h"
#include "game/Notification.h"
#include "game/Rating.h"
#include "game/Winner.h"
#include "game/core/GameButton.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace quiblo {
namespace {

using testing::kGap;
using testing::ScreenTest;

class BadInputTest : public ScreenTest {};

// The search resumes one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST_F(BadInputTest, AMissingBackgroundDrawsNothingLogsOnceAndTheTextsStillLayOut) {
    // Nothing is loaded into this manager, so the texture lookups of the panels below come back
    // empty.
    engine::AssetManager empty(1.0f);
    Assets::loadManager(&empty);
    engine::LogCapture log;
    // Two panels are built one after the other because one could not show that the message is
    // logged once per texture name and not once per panel.
    show(Menu::make<Menu>(MenuArgs{.h = "GAME OVER", .b = ButtonSpec{"QUIT", 150}, .f = [] {}, .content = "x"}));
    const Menu& m = show(Menu::make<Menu>(MenuArgs{.h = "GAME OVER", .b = ButtonSpec{"QUIT", 150}, .f = [] {}}));
    EXPECT_EQ(occurrences(log.text(), "menu-bg-3scale"), 1) << log.text();
    EXPECT_EQ(occurrences(log.text(), "btn-template-blue"), 1) << log.text();
    EXPECT_EQ(m.background()->texture(), nullptr);
    // Width has to come from somewhere when there is no texture. Without this fallback it would be
    // 0, and the texts would have no room to be laid out in.
    EXPECT_EQ(m.bgWidth(), 720) << "the generated texture's width stands in";
    EXPECT_EQ(m.header()->numLines(), 1);

    // The stage is made black so that anything drawn by the panel would raise a colour value above
    // 0.
    stage->color = engine::Color::rgb(0x000000);
    engine::HeadlessRenderer out(960, 640);
    out.render(*stage);
    const engine::ImageData img = out.readPixels();
    // Pixels are stored row by row with four bytes each, so row 330, column 200 begins at (330 *
    // 960 + 200) * 4 = 1268000. A 720-wide panel centred on 960 covers columns 120 to 840, which
    // includes column 200.
    const std::size_t i = (static_cast<std::size_t>(330) * 960 + 200) * 4;  // inside where the panel would be
    EXPECT_EQ(img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2], 0);
}

TEST_F(BadInputTest, AMissingLinkIconDrawsNothingAndItsPanelStillBuilds) {
    engine::AssetManager partial(1.0f);
    Assets::loadManager(&partial);
    const Credits& c = show(Menu::make<Credits>([](const std::string&) {}, std::vector<ButtonSlot>{ButtonSpec{"BACK", 150}},
                                                std::vector<ButtonHandler>{}));
    // The link button is still there but has no width, so the code that positions it needs no
    // special case for a missing picture.
    EXPECT_EQ(c.composerButton()->width(), 0);
    EXPECT_EQ(c.buttons().size(), 1u);
}

TEST_F(BadInputTest, AHeaderLongerThanItsBoxWrapsAndGrowsThePanelDownwards) {
    // The text has no spaces, so it can wrap only by breaking inside the word.
    const std::string longHeader(400, 'W');
    const Menu& m = show(Menu::make<Menu>(MenuArgs{.h = longHeader, .b = ButtonSpec{"OK", 120}, .f = [] {}, .content = "ok"}));
    EXPECT_GT(m.header()->numLines(), 3);
    EXPECT_LE(m.header()->width(), 720 + 1e-3) << "never wider than the background";
    const engine::Rect bg = m.backgroundRect();
    // The content starts one gap below the real bottom of the wrapped header, not below an assumed
    // single line, so a long header cannot run into it.
    EXPECT_NEAR(m.contentField()->y() - (m.header()->y() + m.header()->height()), kGap, 0.5);
    EXPECT_GT(bg.height, m.header()->height());
    // The button follows the bottom edge as the panel grows.
    EXPECT_NEAR(m.buttons()[0]->y() + Menu::heightOf(*m.buttons()[0]) / 2, bg.y + bg.height, 0.5);
}

TEST_F(BadInputTest, ALabelLongerThanItsButtonStaysOnOneLine) {
    const QuibloButton b("blue", "A LABEL FAR TOO LONG FOR ITS BUTTON", 120);
    // A label does not wrap the way a header does: a second line would not suit the button's fixed
    // height, and the length asked for is kept as well.
    EXPECT_EQ(b.label().numLines(), 1);
    EXPECT_NEAR(b.length(), 120, 0.5) << "the button keeps its width";
}

TEST_F(BadInputTest, CountsAtTheirLargestAreWrittenInFull) {
    // INT_MAX is the largest bank an int can hold and the longest text the balance line has to
    // take: ten digits, on one line and inside the background.
    Common::Data->Bank = INT_MAX;
    const AddPIPs& p = show(Menu::make<AddPIPs>([](const std::string&) {}, std::vector<ButtonSlot>{ButtonSpec{"BACK", 150}},
                                                std::vector<ButtonHandler>{}));
    EXPECT_EQ(p.balance()->text(), "PIP BALANCE: 2147483647");
    EXPECT_EQ(p.balance()->numLines(), 1);
    EXPECT_LE(p.balance()->width(), p.bgWidth());
}

// Every panel of this part, as its owner builds it.
std::vector<std::pair<std::string, std::function<std::unique_ptr<Menu>()>>> everyPanel() {
    // The makers below run after this function has returned, so they capture none and back by
    // value. References to these locals would be dangling by then.
    const auto none = [](const std::string&) {};
    const std::vector<ButtonSlot> back{ButtonSpec{"BACK", 150}};
    return {
        {"paused", [] { return Menu::make<Menu>(MenuArgs{.h = "GAME PAUSED", .b = ButtonSpec{"RESUME", 220}, .f = [] {},
                                                         .content = "Y'all come right back now, kay?"}); }},
        {"continue",
         [] {
             // Three buttons and a long text share one panel here, which tests its width and its
             // height at the same time.
             return Menu::make<Menu>(MenuArgs{
                 .h = "OOH, SO CLOSE!",
                 .ba = std::vector<ButtonSlot>{ButtonSpec{"WATCH", 180, true}, ButtonSpec{"CONTINUE", 260},
                                               ButtonSpec{"SKIP", 120}},
                 .content = "Want to keep going? Watch a video to retry the layer, or continue to reload your boosts.",
                 .useAltSpaceBtns = true});
         }},
        {"boost-warning",
         [] {
             // The footer carries the largest bank value, so the longest number is measured
             // together with a wrapped message.
             return Menu::make<Alert>(AlertArgs{
                 .hdr = "Woah There, Fella!",
                 .msg = "Looks like you're a little low on boosts. Did you know you can redeem your Earned PIPs for "
                        "more Boosts?",
                 .hideBack = true,
                 .skip = ButtonHandler{},
                 .ftr = "PIP BANK: 2147483647",
                 .okBtn = ButtonSpec{"ADD BOOSTS", 260},
                 .paddingBtmMult = 1});
         }},
        {"redeem-code",
         [] {
             // Several parts are stacked in this one: header, input, and a footer whose blank line
             // makes it three lines high.
             return Menu::make<Alert>(AlertArgs{.hdr = "REDEEM PIP CODE",
                                                .ftr = "PIP BANK: 0\n\nFollow @handle for more codes",
                                                .okBtn = ButtonSpec{"REDEEM", 200},
                                                .paddingBtmMult = 1,
                                                .showInput = true});
         }},
        {"gamemode-restrained",
         [] {
             // This message is the longest in the list, which makes it the test of wrapped height.
             return Menu::make<Alert>(AlertArgs{
                 .hdr = "PERFORMANCE ISSUES FOUND",
                 .msg = "It looks like your device is having difficulty keeping up. To help boost overall performance, "
                        "some features have been disabled. Upon closing and re-opening this app, you will be reminded "
                        "of this setting and given a chance to re-enable these features.",
                 .hideBack = true});
         }},
        {"rating", [none, back] { return Menu::make<Rating>(none, back, std::vector<ButtonHandler>{}); }},
        {"winner", [none, back] { return Menu::make<Winner>(none, back, std::vector<ButtonHandler>{}); }},
        {"credits", [none, back] { return Menu::make<Credits>(none, back, std::vector<ButtonHandler>{}); }},
        {"addpips", [none, back] { return Menu::make<AddPIPs>(none, back, std::vector<ButtonHandler>{}, true); }},
    };
}

TEST_F(BadInputTest, EveryPanelFitsOnEveryStageSizeInBothModes) {
    // Three sizes, two modes and nine panels make 54 layouts.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{960, 640}, {1136, 640}, {853, 640}}) {
        for (const std::string& mode : {Constants::GAMEMODE_TIMED, Constants::GAMEMODE_PUZZLE}) {
            // Size and mode are set before a panel is made, so that it is built for both. A panel
            // from an earlier round is not reused.
            setStageSize(w, h);
            Common::Data->changeGameMode(mode);
            engine::CountingBackend counter(w, h);
            for (const auto& [name, make] : everyPanel()) {
                const Menu& m = show(make());
                // Drawing is part of the test: the panel has to get through a render pass as well
                // as be laid out.
                counter.render(*stage);
                // The bounds are taken in stage coordinates and cover the whole panel, including
                // the buttons that hang over the background's bottom edge. Checking the background
                // alone would miss a button cut off by the screen.
                const engine::Rect b = m.getBounds(stage.get());
                // The loops share the same checks, so a failure has to name the panel, size and
                // mode it belongs to.
                const std::string where = name + " on " + std::to_string(w) + "x" + std::to_string(h) + " " + mode;
                EXPECT_GE(b.x, 0) << where;
                EXPECT_LE(b.x + b.width, static_cast<float>(w)) << where;
                EXPECT_GE(b.y, 0) << where;
                EXPECT_LE(b.y + b.height, static_cast<float>(h)) << where;
                // This is measured in the panel's own coordinates: the background stays centred on
                // the origin even when the requested width or the buttons change.
                EXPECT_NEAR(m.backgroundRect().x + m.bgWidth() / 2, 0, 1e-3) << where;
            }
        }
    }
}

TEST_F(BadInputTest, TheBannerFitsItsTextsOnEveryStageSize) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{960, 640}, {1136, 640}, {853, 640}}) {
        setStageSize(w, h);
        auto banner = std::make_unique<Notification>();
        // The texts are set before anything is measured, since the banner's height depends on how
        // often the body wraps. A body of 200 letters without a space has to break inside the
        // word.
        banner->update(Notification::ACHIEVEMENT_TITLE, std::string(200, 'x'));
        // The float divisor matters for the odd width: 853 / 2.0f is 426.5, where integer division
        // would give 426.
        EXPECT_FLOAT_EQ(banner->x(), w / 2.0f);
        EXPECT_GT(banner->bodyField()->numLines(), 1);
        // The height is both texts plus five gaps, one above and four more, so it grows with each
        // line the body wraps to.
        EXPECT_NEAR(banner->bannerHeight(),
                    kGap + banner->titleField()->height() + banner->bodyField()->height() + 4 * kGap, 1e-3);
    }
}

}  // namespace
}  // namespace quiblo
