// The text input: a session of the text entry per focus, the prompt, and the caret.
#include "engine/ui/TextInput.h"

#include <algorithm>

#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/input/TouchEvent.h"
#include "engine/services/Services.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "engine/textentry/TextEntry.h"

namespace engine {
namespace {

// Byte offset of the character `index` of a UTF-8 string.
std::size_t byteOffset(const std::string& s, std::size_t index) {
    // Steps over one lead byte and its continuation bytes per character: in "aéb", index 2 gives
    // offset 3, as é takes two bytes. An index past the end gives the string's size, so the result
    // is always valid for substr.
    std::size_t i = 0;
    for (std::size_t n = 0; i < s.size() && n < index; ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

}  // namespace

TextInput::TextInput(float width, float height, TextInputOptions options, TextEntry* entry)
    : entry_(entry ? *entry : services().textEntry()), options_(std::move(options)) {
    if (options_.background.a > 0) {
        // Limited to half the width so the quad never gets a negative width: a width of 200 with
        // an inset of 150 uses 100 and leaves 0.
        const float inset = std::clamp(options_.backgroundInset, 0.0f, width / 2);
        auto box = std::make_unique<Quad>(width - 2 * inset, height, options_.background);
        box->setX(inset);
        box->setTouchable(false);
        addOwnedChild(std::move(box));
    }
    auto field = std::make_unique<TextField>(width, height, "", options_.fontName, options_.fontSize, options_.textColor);
    field->setWordWrap(false);
    field->setHAlign(HAlign::Center);
    field->setVAlign(VAlign::Center);
    field->setTouchable(false);
    field_ = &addOwnedChild(std::move(field));
    // A font size of 36 gives a width of 2, and 72 gives 4. The height of 1 is replaced by the
    // line height in sync().
    auto caret = std::make_unique<Quad>(std::max(2.0f, options_.fontSize / 18), 1, options_.caretColor);
    caret->setTouchable(false);
    caret_ = &addOwnedChild(std::move(caret));
    // The whole box takes taps, typed text or not.
    setHitPolygon({{0, 0}, {width, 0}, {width, height}, {0, height}});
    addTouchListener([this](TouchEvent& event) {
        // Focus is taken on release, and only when the finger lifts inside the box, so sliding off
        // before letting go does not focus.
        const Touch* t = event.getTouch(*this, TouchPhase::Ended);
        if (t && Rect{0, 0, field_->boxWidth(), field_->boxHeight()}.contains(globalToLocal(t->global))) {
            setFocused(true);
        }
    });
    sync();
}

TextInput::~TextInput() {
    // The entry may outlive this input: its callbacks must find nothing to call.
    alive_.reset();
    // Only this input's own session is ended; one that another field has started since is left
    // alone.
    if (focused()) entry_.end();
}

// Text still being composed is not in text_ yet but already hides the prompt, as it does in
// sync().
bool TextInput::showingPrompt() const { return text_.empty() && (!focused() || entry_.composition().empty()); }

// The session numbers are compared because the entry may be active for another field while this
// input still holds its old number.
bool TextInput::focused() const { return session_ != 0 && entry_.isActive() && entry_.session() == session_; }

void TextInput::setFocused(bool on) {
    // Without this test, a tap on an input that already has focus would start a new session.
    if (on == focused()) return;
    if (on) {
        begin();
    } else {
        // session_ is not cleared here; the onEnd callback does that and hides the caret.
        entry_.end();
    }
}

bool TextInput::activate() {
    setFocused(true);
    return true;
}

void TextInput::begin() {
    // The callbacks hold a weak pointer beside `this` and must test it before touching a member,
    // since the entry can keep them longer than the input lives.
    std::weak_ptr<bool> alive = alive_;
    TextEntry::Callbacks callbacks;
    callbacks.onChange = [this, alive](const std::string& t) {
        if (alive.expired()) return;
        text_ = t;
        caretIndex_ = entry_.caret();
        sync();
        // The handler comes last, and as a copy, because it may destroy this input; no member may
        // be used after it.
        if (auto f = onChange_) f(t);
    };
    callbacks.onCaret = [this, alive] {
        if (alive.expired()) return;
        caretIndex_ = entry_.caret();
        sync();
    };
    callbacks.onSubmit = [this, alive](const std::string& t) {
        if (alive.expired()) return;
        text_ = t;
        sync();
        // A copy: the handler may destroy this input.
        if (auto f = onSubmit_) f(t);
    };
    callbacks.onCancel = [this, alive] {
        if (alive.expired()) return;
        if (auto f = onCancel_) f();
    };
    callbacks.onEnd = [this, alive] {
        if (alive.expired()) return;
        session_ = 0;
        sync();
    };
    entry_.begin({options_.prompt, text_, options_.maxLength}, std::move(callbacks));
    session_ = entry_.session();
    // Text and caret are read back from the entry, so the input shows what the session really
    // holds, not what was passed in.
    text_ = entry_.text();
    caretIndex_ = entry_.caret();
    sync();
}

// Adds the advances and the kerning between neighbours: advances of 10 and 12 with a kerning of -1
// give 21. A character without a glyph is skipped, and the kerning then pairs the glyphs on either
// side of it. Without a font the result is 0.
float TextInput::advanceOf(const std::string& utf8) const {
    std::shared_ptr<Font> font = field_->font();
    if (!font) return 0;
    const float size = font->resolvedSize(field_->fontSize());
    float x = 0;
    char32_t previous = 0;
    for (char32_t c : decodeUtf8(utf8)) {
        const std::optional<Glyph> g = font->glyph(c, size);
        if (!g) continue;
        if (previous != 0) x += font->kerning(previous, c, size);
        x += g->xAdvance;
        previous = c;
    }
    return x;
}

void TextInput::sync() {
    const bool hasFocus = focused();
    const std::string composing = hasFocus ? entry_.composition() : std::string();
    // caretIndex_ counts characters while substr counts bytes. With "héllo" and index 2, `at` is
    // 3, and composing "x" shows "héxllo" without changing text_.
    const std::size_t at = byteOffset(text_, caretIndex_);
    const std::string shown = text_.substr(0, at) + composing + text_.substr(at);
    if (shown.empty()) {
        field_->setText(options_.prompt);
        field_->setColor(options_.promptColor);
    } else {
        field_->setText(shown);
        field_->setColor(options_.textColor);
    }
    caret_->setVisible(hasFocus);
    // The hidden caret keeps its last place and size, which is why caretRect() tests visibility
    // first.
    if (!hasFocus) return;
    const Rect bounds = field_->textBounds();
    std::shared_ptr<Font> font = field_->font();
    const float lineHeight = font ? font->lineHeight(font->resolvedSize(field_->fontSize())) : field_->boxHeight();
    // The text is centred, so the caret is measured from the left edge of its bounds: an edge at
    // 80 and an advance of 45 give 125. Composed text counts as before the caret. With only the
    // prompt showing, the caret stands at the prompt's left edge.
    const float x = shown.empty() ? bounds.x : bounds.x + advanceOf(shown.substr(0, at + composing.size()));
    // Centres one line in the box: a box 60 high and a line of 40 give a top of 10.
    const float top = field_->boxHeight() / 2 - lineHeight / 2;
    caret_->setSize(caret_->quadWidth(), lineHeight);
    caret_->setPosition(x, top);
}

Rect TextInput::caretRect() const {
    if (!caret_->visible()) return {};
    return {caret_->x(), caret_->y(), caret_->quadWidth(), caret_->quadHeight()};
}

}  // namespace engine
