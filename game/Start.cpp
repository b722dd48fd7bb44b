// Start: the title screen's controls, their widths, the stacked layout with its fit to short screens, the mode switch.
#include "game/Start.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/display/Container.h"
#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/core/GameButton.h"
#include "game/core/GameImage.h"
#include "game/data/GameData.h"
#include "game/ui/PipBalance.h"
#include "game/ui/QuibloButton.h"

namespace quiblo {
namespace {

// The generated logo's width, so the header line keeps its width when the logo is missing.
constexpr double kFallbackLogoWidth = 400;

// The corner label names the mode in force, while the switch button names the other one, the mode
// a press leads to. The two therefore use these texts in opposite order, in init() and in
// updateButtons().
const char* const kModeTimed = "TIMED MODE";
const char* const kModePuzzle = "PUZZLE MODE";

// The five image buttons: texture stem and action, in the order they are made.
struct ImageButtonDef {
    // Ends in a dash because the colour name is appended: "btn-menu-share-lg-" with "christmas"
    // gives "btn-menu-share-lg-christmas", and a further "-on" gives the pressed look.
    const char* stem;
    const char* action;
};
constexpr ImageButtonDef kShare{"btn-menu-share-lg-", "share"};
constexpr ImageButtonDef kUpgrades{"btn-menu-upgrades-lg-", "addboosts"};
constexpr ImageButtonDef kTrophies{"btn-menu-trophies-lg-", "trophies"};
constexpr ImageButtonDef kCredits{"btn-menu-credits-lg-", "credits"};
constexpr ImageButtonDef kRate{"btn-menu-rate-lg-", "rate"};

void retexture(GameButton& button, const char* stem, const std::string& colour) {
    button.setUpTexture(Assets::getTexture(stem + colour));
    button.setDownTexture(Assets::getTexture(stem + colour + "-on"));
}

double drawnWidth(const engine::DisplayObject& o) { return o.width(); }

// The large labels of the "md" and "lg" sizes would run past the ends of a
// narrow button ("PUZZLE MODE"): shrink the label until it clears the caps,
// never grow it past its size class.
void fitLabel(QuibloButton& button) {
    // Starts from the full size of the class each time, so a label shrunk for a long text grows
    // back when a shorter one replaces it.
    const float size = QuibloButton::sizeClass(button.mSize()).labelSize;
    button.label().setFontSize(size);
    const double room = button.length() - button.skinHeight() / 2;
    const double used = button.label().textBounds().width;
    // A label of size 36 that needs 240 where 180 is free becomes 36 * 180 / 240 = 27. The test on
    // room keeps a very short button from producing a zero or negative font size.
    if (used > room && room > 0) button.label().setFontSize(static_cast<float>(size * room / used));
    // Again, so the label is raised for its new height.
    button.setText(button.text());
}

double drawnHeight(const engine::DisplayObject& o) { return o.height(); }

}  // namespace

Start::Start(ActionCallback f) : Menu(MenuArgs{.f = [] {}, .ba = std::vector<ButtonSlot>{}}) {
    actionCallback = std::move(f);
}

Start::~Start() = default;

// Without loaded data the screen counts as being in timed mode.
bool Start::puzzle() { return Common::Data && Common::Data->isPuzzleMode(); }

std::string Start::colour() { return puzzle() ? Common::getLevelTypeColor(Common::LEVELTYPE_CHRISTMAS) : Common::getLevelTypeColor(); }

std::string Start::balanceText(int bank) { return "PIP " + PipBalance::sixDigits(bank); }

// The order matters: the image buttons must exist before the text buttons get their widths, which
// are derived from them, and the footer before layout(), which measures it. Controls enter focus_
// in the order they are made, text buttons first.
void Start::init() {
    const std::string c = colour();
    const double s = Constants::MENULGBTNSCALE;

    auto logo = std::make_unique<GameImage>(Assets::getTexture(puzzle() ? "layer-logo-christmas" : "layer-logo"));
    logo->setScale(static_cast<float>(Constants::LOGOLARGESCALE));
    logo->setTouchable(false);
    logo_ = &addOwnedChild(std::move(logo));

    std::string line;
    if (Common::Data) {
        const std::string rank = Common::Data->getPlayerRankLevel(true);
        if (!rank.empty()) line = "Rank: " + rank + " [" + std::to_string(Common::Data->PlayerRank) + "]";
    }
    // The tagline stands in when there is no data or the rank has no name. A rank "Novice" with
    // PlayerRank 3 would instead give "Rank: Novice [3]".
    if (line.empty()) line = puzzle() ? TAGLINE_PUZZLE : TAGLINE_TIMED;
    const double hs = Constants::MENUTEXTBASESCALE * 1.3;
    const double logoWidth = logo_->texture() ? logo_->width() : kFallbackLogoWidth * Constants::LOGOLARGESCALE;
    hdrLine_ = &addText(upper(line), "FixedSys36Reg", 36, 0xFFFFFF, 1.25 * logoWidth * hs, hs);

    auto mode = std::make_unique<engine::TextField>(0, 0, puzzle() ? kModePuzzle : kModeTimed, "FixedSys36Reg", 36,
                                                    engine::Color::rgb(0xFFFFFF));
    // The field is as wide as its text, so placeModeLabel() has to work out its left edge anew
    // whenever the text changes.
    mode->setAutoSize(engine::AutoSize::Both);
    mode->setHAlign(engine::HAlign::Right);
    mode->setVAlign(engine::VAlign::Top);
    mode->setScale(static_cast<float>(Constants::MENUTEXTBASESCALE * 1.2));
    mode->setTouchable(false);
    modeLabel_ = &addOwnedChild(std::move(mode));

    auto textButton = [&](const std::string& label, const std::string& size, const std::string& action) {
        // The default width is provisional; the real one is set once the image buttons can be
        // measured.
        auto button = std::make_unique<QuibloButton>(c, label, QuibloButton::DEFAULT_WIDTH, size);
        button->setScale(static_cast<float>(s));
        button->setOnPress(sends(action));
        QuibloButton& ref = addOwnedChild(std::move(button));
        focus_.add(ref);
        return &ref;
    };
    newGame_ = textButton("NEW GAME", "md", "newgame");
    resume_ = textButton("RESUME", "md", "continue");
    modeSwitch_ = textButton(puzzle() ? kModeTimed : kModePuzzle, "lg", "gamemode");
    makeImageButtons();

    // Widths in the large buttons' texture units: the image buttons' own widths.
    const double g = gap();
    const double cr = drawnWidth(*credits_) / s, r = drawnWidth(*rate_) / s;
    // Reaches from the left edge of upgrades to the right edge of credits, which leaves the place
    // above rate for share. At scale 0.5, with buttons 100 wide on screen and a gap of 10, this is
    // 600 + 40 = 640 units, or 320 on screen.
    modeSwitch_->setWidth(drawnWidth(*upgrades_) / s + drawnWidth(*trophies_) / s + cr + 2 * g / s);
    // RESUME takes 0.7 of the credits width and NEW GAME the other 0.3, so that together they span
    // roughly the row of image buttons.
    resume_->setWidth(0.7 * cr + r + g);
    // Must come before sizeNewGame(), which picks the width by whether RESUME is visible.
    resume_->setVisible(Common::Data && Common::Data->checkExistingGame());
    sizeNewGame(s);
    // Only now are the lengths final, and the room for a label follows from them.
    for (QuibloButton* b : {newGame_, resume_, modeSwitch_}) fitLabel(*b);

    makeFooter();
    layout();
}

void Start::makeImageButtons() {
    const std::string c = colour();
    auto make = [&](const ImageButtonDef& def) {
        auto button = std::make_unique<GameButton>(Assets::getTexture(def.stem + c), "",
                                                   Assets::getTexture(def.stem + c + "-on"));
        button->setScale(static_cast<float>(Constants::MENULGBTNSCALE));
        button->setOnPress(sends(def.action));
        GameButton& ref = addOwnedChild(std::move(button));
        focus_.add(ref);
        return &ref;
    };
    share_ = make(kShare);
    upgrades_ = make(kUpgrades);
    trophies_ = make(kTrophies);
    credits_ = make(kCredits);
    rate_ = make(kRate);
}

// `scale` must be the scale the buttons have at the moment. layout() may have shrunk them all by
// one factor, and dividing by the current scale cancels it: 100 / 0.5 and 80 / 0.4 are both 200.
void Start::sizeNewGame(double scale) {
    // The buttons' widths on screen, in NEW GAME's texture units.
    const double g = gap();
    const double u = drawnWidth(*upgrades_) / scale, t = drawnWidth(*trophies_) / scale;
    const double cr = drawnWidth(*credits_) / scale, r = drawnWidth(*rate_) / scale;
    if (resume_->visible()) {
        // With four widths of 200 and a gap of 10 this gives 485, against 845 when NEW GAME has
        // the row to itself.
        newGame_->setWidth(u + t + 0.3 * cr + 2.5 * g);
    } else {
        newGame_->setWidth(u + t + cr + r + 4.5 * g);
    }
}

// Fills a container of its own, so that layout() can measure, scale and move the balance and the
// boost counts as one object.
void Start::makeFooter() {
    auto footer = std::make_unique<engine::Container>();
    footer->setTouchable(false);
    footer_ = &addOwnedChild(std::move(footer));
    auto text = [this](const std::string& value) {
        auto field = std::make_unique<engine::TextField>(0, 0, value, "FixedSys28Reg", 28, engine::Color::rgb(0xFFFFFF));
        field->setAutoSize(engine::AutoSize::Both);
        field->setVAlign(engine::VAlign::Top);
        return &footer_->addOwnedChild(std::move(field));
    };
    const int bank = Common::Data ? Common::Data->Bank : 0;
    balance_ = text(balanceText(bank));
    static constexpr std::array<std::pair<const char*, const char*>, 3> kBoosts = {
        std::pair{"boost_addlayer_icon_white", "addtiles"}, std::pair{"boost_addtime_icon_white", "addtime"},
        std::pair{"boost_collapse_icon_white", "collapse"}};
    // Each icon is added just before its count; the order of the children is the order from left
    // to right.
    for (size_t i = 0; i < kBoosts.size(); ++i) {
        auto icon = std::make_unique<GameImage>(Assets::getTexture(kBoosts[i].first));
        icon->setScale(static_cast<float>(Constants::BOOSTMENUBASESCALE));
        footer_->addOwnedChild(std::move(icon));
        const int n = Common::Data ? Common::Data->getPaidPowerUpCount(kBoosts[i].second) : 0;
        counts_[i] = text(std::to_string(n));
    }
    // Side by side a quarter of a tile apart, centred on one line.
    const double spacing = Constants::TILERECT.width / 4 * Constants::MENUTEXTSMALLBASESCALE;
    // The tallest child has to be known before any is placed: in a line of 30, a child 20 high
    // goes to y = 5.
    double lineHeight = 0;
    for (int i = 0; i < footer_->numChildren(); ++i) lineHeight = std::max<double>(lineHeight, footer_->getChildAt(i)->height());
    double x = 0;
    for (int i = 0; i < footer_->numChildren(); ++i) {
        engine::DisplayObject& o = *footer_->getChildAt(i);
        o.setPosition(static_cast<float>(std::round(x)), static_cast<float>(std::round((lineHeight - o.height()) / 2)));
        // The running x stays unrounded, so rounding errors do not add up along the line.
        x += o.width() + spacing;
    }
}

// Coordinates are relative to the centre of the game area. The shrink multiplies the scales the
// controls already have, so this is meant for one run per build; updateButtons() moves single
// controls instead.
void Start::layout() {
    const double g = gap();
    const double ph = Constants::PLAYERHEIGHT;
    double h = drawnHeight(*logo_) + drawnHeight(*hdrLine_) + heightOf(*newGame_) + heightOf(*modeSwitch_) +
               drawnHeight(*upgrades_) + 4 * g;
    const double footerHeight = drawnHeight(*footer_);
    // The column may use 95% of the screen height, footer included. With a height of 1000, a
    // column of 900, a footer of 60 and a gap of 10, 970 exceeds 950 and everything shrinks by 950
    // / 970, about 0.98.
    if (h + footerHeight + g > 0.95 * ph) {
        h += footerHeight + g;
        const double f = 0.95 * ph / h;
        for (engine::DisplayObject* o : std::initializer_list<engine::DisplayObject*>{
                 logo_, hdrLine_, newGame_, resume_, modeSwitch_, share_, upgrades_, trophies_, credits_, rate_, footer_}) {
            o->setScale(static_cast<float>(o->scaleX() * f));
        }
        // The label stands in the corner and adds nothing to the column's height, so it follows
        // the header line's reduced scale.
        modeLabel_->setScale(hdrLine_->scaleX());
        h *= f;
    }

    double y = -h / 2;
    logo_->setPosition(static_cast<float>(-drawnWidth(*logo_) / 2), static_cast<float>(y));
    y += drawnHeight(*logo_) + g;
    hdrLine_->setPosition(static_cast<float>(std::round(-drawnWidth(*hdrLine_) / 2)), static_cast<float>(std::round(y)));
    y += drawnHeight(*hdrLine_) + g;
    const double row1 = y;
    y += heightOf(*newGame_) + g;
    const double row2 = y;
    y += heightOf(*modeSwitch_) + g;
    const double row3 = y;

    // Row 3: two buttons on each side of the centre line, one gap apart.
    trophies_->setPosition(static_cast<float>(-g / 2 - drawnWidth(*trophies_)), static_cast<float>(row3));
    // The bottom row is placed before the two above it, because they take their left and right
    // edges from upgrades and rate.
    upgrades_->setPosition(static_cast<float>(trophies_->x() - g - drawnWidth(*upgrades_)), static_cast<float>(row3));
    credits_->setPosition(static_cast<float>(g / 2), static_cast<float>(row3));
    rate_->setPosition(static_cast<float>(credits_->x() + drawnWidth(*credits_) + g), static_cast<float>(row3));

    modeSwitch_->setPosition(upgrades_->x(), static_cast<float>(row2));
    share_->setPosition(rate_->x(), static_cast<float>(row2));

    newGame_->setPosition(upgrades_->x(), static_cast<float>(row1));
    // Placed even while hidden, so it is already in position when updateButtons() makes it
    // visible.
    resume_->setPosition(static_cast<float>(newGame_->x() + widthOf(*newGame_) + g), static_cast<float>(row1));

    // The footer sits on the bottom edge of the screen, centred.
    const double bottom = Constants::PLAYERHEIGHT - Constants::GAMEAREA.center().y;
    footer_->setPosition(static_cast<float>(std::round(-drawnWidth(*footer_) / 2)),
                         static_cast<float>(std::round(bottom - drawnHeight(*footer_))));
    placeModeLabel();
}

void Start::placeModeLabel() {
    const GameRect::Center c = Constants::GAMEAREA.center();
    const double g = gap();
    // The right screen edge less one gap, seen from the centre: for a width of 600 and a centre at
    // 300, a gap of 10 gives 290, and a label 120 wide starts at 170.
    const double right = Constants::PLAYERWIDTH - c.x - g;
    modeLabel_->setPosition(static_cast<float>(std::round(right - drawnWidth(*modeLabel_))),
                            static_cast<float>(std::round(-c.y + g)));
}

// Swaps the textures on the existing buttons, so their press actions and their entries in focus_
// stay as they are.
void Start::retextureImageButtons() {
    const std::string c = colour();
    retexture(*share_, kShare.stem, c);
    retexture(*upgrades_, kUpgrades.stem, c);
    retexture(*trophies_, kTrophies.stem, c);
    retexture(*credits_, kCredits.stem, c);
    retexture(*rate_, kRate.stem, c);
}

void Start::updateButtons() {
    // The control pointers are null until init() has run.
    if (!built()) return;
    const std::string c = colour();
    const bool p = puzzle();
    logo_->setTexture(Assets::getTexture(p ? "layer-logo-christmas" : "layer-logo"));
    // The other logo may have a different width, so it is centred again.
    logo_->setX(static_cast<float>(-drawnWidth(*logo_) / 2));
    // This also replaces a rank line; the rank returns when the screen is next built.
    hdrLine_->setText(p ? SWITCHED_TAGLINE_PUZZLE : SWITCHED_TAGLINE_TIMED);
    resume_->setVisible(Common::Data && Common::Data->checkExistingGame());

    newGame_->updateTexture(c, "md");
    // Depends on the RESUME visibility set above, and the x of RESUME below depends on this new
    // width.
    sizeNewGame(newGame_->scaleX());
    newGame_->setX(upgrades_->x());
    resume_->updateTexture(c, "md");
    resume_->setX(static_cast<float>(newGame_->x() + widthOf(*newGame_) + gap()));
    modeSwitch_->updateTexture(c, "lg");
    modeSwitch_->setText(p ? kModeTimed : kModePuzzle);
    // After the new widths and the new switch text, as both decide how far a label must shrink.
    for (QuibloButton* b : {newGame_, resume_, modeSwitch_}) fitLabel(*b);
    retextureImageButtons();
    modeLabel_->setText(p ? kModePuzzle : kModeTimed);
    placeModeLabel();
}

}  // namespace quiblo
