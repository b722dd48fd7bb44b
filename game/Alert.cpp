// Alert: its texts, the code input, the summed height and the row it hands to the base panel.
#include "game/Alert.h"

#include <memory>

#include "engine/display/TextField.h"
#include "engine/ui/TextInput.h"
#include "game/Constants.h"

namespace quiblo {
namespace {

// The input's box in the layout, in panel points.
constexpr double kInputHeight = 60;

}  // namespace

// Turns an AlertArgs into a dialog. The constructor only moves the arguments into members; init
// builds the texts and the optional input, stacks them in a column and has makeRow fill the base
// class's button row. OK and Enter in the input both lead to okCallback. ftrtxt_ and input_ stay
// null when not asked for, and the layout and the input methods test for that.
Alert::Alert(AlertArgs args)
    : Menu(MenuArgs{.h = std::move(args.hdr), .revBtn = args.reverseButtons}),
      msg_(std::move(args.msg)),
      ftr_(std::move(args.ftr)),
      okCallback(std::move(args.ok)),
      backCallback(std::move(args.back)),
      skipCallback(std::move(args.skip)),
      hideBackBtn(args.hideBack),
      useYesNo(args.yesNo),
      okAlt(std::move(args.okBtn)),
      paddingBtmMultiplier(args.paddingBtmMult),
      enableInput(args.showInput),
      bgWidth_(args.bgwidth) {
    isAlert = true;
}

Alert::~Alert() = default;

std::optional<std::string> Alert::getInput() const {
    // No value means there is no input; an input left blank gives an empty string instead.
    if (!input_) return std::nullopt;
    return input_->text();
}

void Alert::focusInput() {
    if (input_) focus_.focus(*input_);
}

void Alert::init() {
    makeBackground();
    initHeader();
    const double g = gap();
    const double ts = Constants::MENUTEXTBASESCALE;
    // Texts are laid out for the natural background, whatever width it takes later.
    const double textWidth = bgWidth() - 2 * g;
    msgtxt_ = &addText(upper(msg_), "FixedSysE", 36, 0x777777, textWidth, ts);
    if (!ftr_.empty()) ftrtxt_ = &addText(upper(ftr_), "FixedSysE", 36, 0x999999, textWidth, ts);
    if (enableInput) {
        const double w = bgWidth() - g / 2;
        engine::TextInputOptions options;
        options.prompt = INPUT_PROMPT;
        options.maxLength = CODE_MAX_LENGTH;
        options.fontName = "FixedSysE";
        options.fontSize = 36;
        options.textColor = engine::Color::rgb(0x555555);
        options.promptColor = engine::Color::rgb(0x999999);
        options.caretColor = engine::Color::rgb(0x555555);
        options.background = engine::Color::rgb(0xE8EBF0);
        // The filled box keeps clear of the background's border.
        options.backgroundInset = static_cast<float>(g / ts);
        // Sizes are divided by ts because setScale multiplies them again: at ts = 0.75 a height of
        // 60 is created as 80 and shows as 60.
        auto input = std::make_unique<engine::TextInput>(static_cast<float>(w / ts), static_cast<float>(kInputHeight / ts),
                                                         options);
        input->setScale(static_cast<float>(ts));
        input->setX(static_cast<float>(-w / 2));
        input->setOnSubmit([this](const std::string&) {
            // Runs a copy, so the handler stays alive even if it closes this alert; an empty
            // handler is skipped.
            if (auto ok = okCallback) ok();
        });
        input_ = &addOwnedChild(std::move(input));
        focus_.add(*input_);
    }
    // Comes after the texts and the input are sized, so a requested width changes the background
    // and not their wrapping. Zero or less keeps the natural width.
    if (bgWidth_ > 0) setBgWidth(bgWidth_);

    std::vector<Block> column{blockOf(*hdrtxt)};
    if (!msg_.empty()) {
        column.push_back(blockOf(*msgtxt_));
    } else {
        // Built even when empty, under the header, taking no room.
        column.back().place = [this](double top) {
            // This replaces the header block's own placing, so it has to place the header too.
            placeTop(*hdrtxt, top);
            msgtxt_->setY(static_cast<float>(bottomOf(*hdrtxt)));
        };
    }
    if (input_) column.push_back({kInputHeight, [this](double top) { input_->setY(static_cast<float>(top)); }});
    if (ftrtxt_) column.push_back(blockOf(*ftrtxt_));
    stack(column, paddingBtmMultiplier);

    // Fills btna and btna_callbacks, so it has to run before initButtons.
    makeRow();
    initButtons();
}

void Alert::makeRow() {
    // Each button is pushed together with its handler so both lists keep the same indexes. With
    // BACK hidden, OK is at 0 in both.
    btna.clear();
    std::vector<ButtonHandler> handlers;
    if (!hideBackBtn) {
        btna.push_back(useYesNo ? ButtonSpec{"NO", 120} : ButtonSpec{"BACK", 150});
        handlers.push_back(backCallback);
    }
    // A custom button replaces the label and width only; it still runs okCallback.
    btna.push_back(okAlt ? *okAlt : (useYesNo ? ButtonSpec{"YES", 120} : ButtonSpec{"OK", 120}));
    handlers.push_back(okCallback);
    if (skipCallback) {
        btna.push_back(ButtonSpec{"SKIP", 150});
        handlers.push_back(*skipCallback);
    }
    btna_callbacks = std::move(handlers);
}

}  // namespace quiblo
