// The panel framework: background sizing, header and content lines, and the spread or packed button row.
#include "game/Menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/NineSliceImage.h"
#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/core/GameButton.h"
#include "game/core/GameJuggler.h"
#include "game/ui/PanelParts.h"
#include "game/ui/QuibloButton.h"

namespace quiblo {
namespace {

// Lays out a panel around the horizontal centre of its own coordinates. Calling build runs init
// once: the background comes first, since the other pieces measure from it, then the header, the
// content if there is some, and the buttons last, because they hang on the background's final
// bottom edge. With content, stack fits the background's height to the texts and centres it
// vertically. Button presses end in one of the stored callbacks, either the shared one, one per
// slot, or the one that receives an action name.
float menuScale() { return static_cast<float>(Constants::MENUBASESCALE); }

}  // namespace

Menu::Menu(MenuArgs args)
    : btnt(args.b),
      btna(args.ba ? std::move(*args.ba) : std::vector<ButtonSlot>{args.b}),
      btna_callbacks(std::move(args.btncallbacks)),
      strHeader(std::move(args.h)),
      str_content(std::move(args.content)),
      callback(std::move(args.f)),
      reverseButtons(args.revBtn),
      useAltSpaceButtons(args.useAltSpaceBtns),
      scope(GameJuggler::get()) {}

Menu::~Menu() = default;

void Menu::build() {
    if (built_) return;
    // Set before init runs, so a nested call to build cannot add the pieces twice.
    built_ = true;
    init();
}

double Menu::gap() { return Constants::PLAYERHEIGHT / 36.0; }

double Menu::unit() { return Constants::PLAYERWIDTH / 48.0; }

// Changes only ASCII a to z; other bytes, such as those of UTF-8 accented letters, pass through
// unchanged.
std::string Menu::upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

double Menu::bgWidth() const { return bg ? bg->boxWidth() * bg->scaleX() : 0.0; }

double Menu::bgHeight() const { return bg ? bg->boxHeight() * bg->scaleY() : 0.0; }

engine::Rect Menu::backgroundRect() const {
    if (!bg) return {};
    return {bg->x(), bg->y(), static_cast<float>(bgWidth()), static_cast<float>(bgHeight())};
}

double Menu::bgTop() const { return bg ? bg->y() : 0.0; }

double Menu::bgBottom() const { return bgTop() + bgHeight(); }

// A width of zero or less keeps the background's own width. Index 0 puts it behind children
// already added, and its top stays at 0 until a height is set.
void Menu::makeBackground(double width) {
    bg = &addOwnedChildAt(PanelParts::menuBackground(), 0);
    if (width > 0) setBgWidth(width);
    bg->setPosition(static_cast<float>(-bgWidth() / 2), 0);
}

void Menu::setBgWidth(double width) {
    if (!bg) return;
    // The box is measured before scaling, so the wanted width is divided by the scale; bgWidth
    // multiplies it back and agrees only while the background's scale equals menuScale.
    bg->setSize(static_cast<float>(width / menuScale()), bg->boxHeight());
    bg->setX(static_cast<float>(-width / 2));
}

void Menu::setBgHeightCentred(double height) {
    if (!bg) return;
    // Whole points, so the slices of the background meet on whole pixels.
    const double h = std::round(height);
    bg->setSize(bg->boxWidth(), static_cast<float>(h / menuScale()));
    bg->setY(static_cast<float>(std::round(-h / 2)));
}

engine::TextField& Menu::addText(const std::string& text, const std::string& font, float size, uint32_t color,
                                 double width, double scale) {
    return addOwnedChild(PanelParts::centredText(text, font, size, color, width, scale));
}

void Menu::placeTop(engine::DisplayObject& object, double y) {
    const engine::Rect b = object.bounds();
    // Corrects for a drawn top that differs from the object's origin: at y 10 with bounds starting
    // at 4, a target of 50 sets y to 56.
    object.setY(static_cast<float>(y - (b.y - object.y())));
}

double Menu::bottomOf(const engine::DisplayObject& object) {
    const engine::Rect b = object.bounds();
    return b.y + b.height;
}

// The height is read now but the object is held by reference, so it needs its final text and scale
// first and must outlive the block.
Menu::Block Menu::blockOf(engine::DisplayObject& object) {
    return {object.height(), [&object](double top) { placeTop(object, top); }};
}

void Menu::stack(const std::vector<Block>& blocks, int extraGaps) {
    const double g = gap();
    // One gap above the first block and three below the last, plus any extra. With a gap of 20 and
    // blocks of 40 and 60, the height is 200, the top is -100, and the blocks start at -80 and
    // -20, leaving 60 free below.
    double height = g + (3 + extraGaps) * g;
    for (std::size_t i = 0; i < blocks.size(); ++i) height += blocks[i].height + (i > 0 ? g : 0);
    setBgHeightCentred(height);
    double y = bgTop() + g;
    for (const Block& b : blocks) {
        b.place(y);
        y += b.height + g;
    }
}

// The callback is looked up at the press, so it may be set or replaced after the button is made;
// when empty, the press does nothing.
ButtonHandler Menu::sends(std::string action) {
    return [this, action = std::move(action)] {
        // A copy: the owner may drop the panel while it handles the action.
        if (auto f = actionCallback) f(action);
    };
}

double Menu::widthOf(const QuibloButton& button) { return button.length() * button.scaleX(); }

double Menu::heightOf(const QuibloButton& button) { return button.skinHeight() * button.scaleY(); }

QuibloButton& Menu::addActionButton(const std::string& label, double width, double scale, const std::string& action) {
    auto button = std::make_unique<QuibloButton>(Common::getLevelTypeColor(), label, width);
    button->setScale(static_cast<float>(scale));
    // Needs the scale set above, as widthOf includes it. Only x is centred; the caller places the
    // button vertically.
    button->setX(static_cast<float>(-widthOf(*button) / 2));
    button->setOnPress(sends(action));
    QuibloButton& ref = addOwnedChild(std::move(button));
    focus_.add(ref);
    return ref;
}

GameButton& Menu::addImageButton(const std::string& texture, double scale, const std::string& action) {
    auto button = std::make_unique<GameButton>(Assets::getTexture(texture));
    button->setScale(static_cast<float>(scale));
    button->setX(-button->width() / 2);
    button->setOnPress(sends(action));
    GameButton& ref = addOwnedChild(std::move(button));
    focus_.add(ref);
    return ref;
}

void Menu::init() {
    makeBackground();
    initHeader();
    if (!str_content.empty()) initContent(str_content);
    initButtons();
}

void Menu::initHeader() {
    hdrtxt = &addText(upper(strHeader), "FixedSysE", static_cast<float>(hdrFontSize), Common::getLevelTypeColorCode(),
                      bgWidth(), Constants::MENUTEXTBASESCALE);
    hdrtxt->setShadow(PanelParts::headerShadow());
    hdrtxt->setY(static_cast<float>(bgTop() + 2 * gap()));
}

void Menu::initContent(const std::string& val) {
    // Two gaps narrower than the background, like every panel message: a full-width
    // line would run over the background's border.
    cnttxt = &addText(upper(val), "FixedSys36Reg", static_cast<float>(defFontSize), 0x777777, bgWidth() - 2 * gap(),
                      Constants::MENUTEXTBASESCALE);
    // Needs the header to exist already, and moves it from its first position.
    stack({blockOf(*hdrtxt), blockOf(*cnttxt)});
}

void Menu::initButtons() {
    const std::string colour = Common::getLevelTypeColor();
    std::vector<ButtonSlot> specs = btna;
    const bool perSlot = btna_callbacks.has_value();
    std::vector<ButtonHandler> handlers = perSlot ? *btna_callbacks : std::vector<ButtonHandler>{};
    if (reverseButtons) {
        std::reverse(specs.begin(), specs.end());
        // Handlers are matched by index, so both lists turn together; pairs survive only when the
        // lists are equally long.
        std::reverse(handlers.begin(), handlers.end());
    }
    const float s = menuScale();
    const double left = bg ? bg->x() : 0.0;
    // Button centres divide the width evenly: 400 across three slots gives a pitch of 100, with
    // centres 100, 200 and 300 from the left edge.
    const double pitch = std::trunc(bgWidth() / static_cast<double>(specs.size() + 1));
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // An empty slot makes no button but still uses up its place in the spread row and its
        // handler index.
        if (!specs[i]) continue;
        const ButtonSpec& spec = *specs[i];
        auto button = std::make_unique<QuibloButton>(colour, spec.label, spec.width);
        button->setEnabled(!spec.disabled);
        button->setScale(s);
        const double w = widthOf(*button), h = heightOf(*button);
        // Half the button's height hangs below the background's bottom edge.
        button->setPosition(static_cast<float>(left + pitch * static_cast<double>(i + 1) - w / 2),
                            static_cast<float>(bgBottom() - h / 2));
        if (perSlot) {
            // A slot beyond the end of the handler list gets no press handler, not the shared
            // callback.
            if (i < handlers.size()) button->setOnPress(handlers[i]);
        } else {
            button->setOnPress([this] {
                if (auto f = callback) f();
            });
        }
        btns.push_back(&addOwnedChild(std::move(button)));
        focus_.add(*btns.back());
    }
    if (useAltSpaceButtons && !btns.empty()) {
        // Packed two gaps apart and centred on the background.
        const double g2 = 2 * gap();
        // Starts one spacing short because the loop adds one per button: two buttons of 100 with a
        // spacing of 40 total 240. Empty slots leave no hole here.
        double total = -g2;
        for (const QuibloButton* b : btns) total += widthOf(*b) + g2;
        double x = left + bgWidth() / 2 - total / 2;
        for (QuibloButton* b : btns) {
            b->setX(static_cast<float>(x));
            x += widthOf(*b) + g2;
        }
    }
}

}  // namespace quiblo
