// Line editing shared by every platform's text entry: cleaning, the length cap, the caret.
#include "engine/textentry/TextEntry.h"

#include <utility>

namespace engine {
namespace {

// Length of the UTF-8 sequence starting with `lead`, or 0 if it cannot start one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, and bytes above F4 would start values past
    // U+10FFFF, so these give 0 like a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Counts the bytes that are not continuations, one per character in cleaned text. `bytes` limits
// the count to a prefix, which is how caret() turns its byte offset into characters: in "aéb" byte
// 3 is caret 2.
std::size_t codePoints(const std::string& s, std::size_t bytes = std::string::npos) {
    std::size_t n = 0;
    const std::size_t end = bytes < s.size() ? bytes : s.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (!isContinuation(s[i])) ++n;
    }
    return n;
}

// The valid, printable characters of `utf8`, at most `room` of them.
std::string cleaned(const std::string& utf8, std::size_t room) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size() && count < room;) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = sequenceLength(lead);
        // The length test comes first so that the loop below does not read past the end.
        bool valid = len != 0 && i + len <= utf8.size();
        for (std::size_t k = 1; valid && k < len; ++k) valid = isContinuation(utf8[i + k]);
        if (!valid) {
            // Only the lead byte is dropped and the bytes after it are judged on their own, so E2
            // followed by 'A' keeps the 'A'.
            ++i;
            continue;
        }
        if (len == 1 && (lead < 0x20 || lead == 0x7f)) {
            ++i;
            continue;
        }
        out.append(utf8, i, len);
        ++count;
        i += len;
    }
    return out;
}

// The character boundary before or after byte `at` of a valid UTF-8 string.
std::size_t previousBoundary(const std::string& s, std::size_t at) {
    if (at == 0) return 0;
    do {
        --at;
    } while (at > 0 && isContinuation(s[at]));
    return at;
}

std::size_t nextBoundary(const std::string& s, std::size_t at) {
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && isContinuation(s[at])) ++at;
    return at;
}

}  // namespace

void TextEntry::begin(const TextEntryOptions& options, Callbacks callbacks) {
    // Whoever had the keyboard hears that it is gone.
    if (active_) finish();
    options_ = options;
    callbacks_ = {};
    text_.clear();
    composition_.clear();
    caretByte_ = 0;
    // Must be set before typeText below, which ignores input while inactive.
    active_ = true;
    ++session_;
    // The initial text goes through the same cleaning, but is not an edit to report.
    typeText(options.initialText);
    callbacks_ = std::move(callbacks);
    showKeyboard();
}

void TextEntry::end() {
    if (active_) finish();
}

void TextEntry::finish() {
    active_ = false;
    composition_.clear();
    hideKeyboard();
    // onEnd is moved out and the callbacks cleared before it runs, so an onEnd that calls begin()
    // does not have its new callbacks wiped. text_ is left alone and stays readable after the
    // session.
    auto onEnd = std::move(callbacks_.onEnd);
    callbacks_ = {};
    if (onEnd) onEnd();
}

std::size_t TextEntry::caret() const { return codePoints(text_, caretByte_); }

void TextEntry::typeText(const std::string& utf8) {
    if (!active_) return;
    const std::size_t count = codePoints(text_);
    if (count >= options_.maxLength) return;
    // Room is counted in characters, not bytes: with maxLength 64 and 62 characters present,
    // typing "abc" inserts "ab". The return above on a full line also keeps this unsigned
    // subtraction from wrapping.
    const std::string add = cleaned(utf8, options_.maxLength - count);
    if (add.empty()) return;
    text_.insert(caretByte_, add);
    caretByte_ += add.size();
    // Typed text ends a composition.
    composition_.clear();
    if (callbacks_.onChange) callbacks_.onChange(text_);
}

void TextEntry::setComposition(const std::string& utf8) {
    if (!active_) return;
    std::string next = cleaned(utf8, options_.maxLength);
    if (next == composition_) return;
    composition_ = std::move(next);
    if (callbacks_.onCaret) callbacks_.onCaret();
}

void TextEntry::backspace() {
    if (!active_ || caretByte_ == 0) return;
    const std::size_t start = previousBoundary(text_, caretByte_);
    text_.erase(start, caretByte_ - start);
    // Keeps the caret on a character boundary: at the end of "aé" it goes from byte 3 to byte 1.
    caretByte_ = start;
    if (callbacks_.onChange) callbacks_.onChange(text_);
}

void TextEntry::deleteForward() {
    if (!active_ || caretByte_ >= text_.size()) return;
    // The caret byte stays as it is, since the following text slides up to it.
    text_.erase(caretByte_, nextBoundary(text_, caretByte_) - caretByte_);
    if (callbacks_.onChange) callbacks_.onChange(text_);
}

// The four caret moves come through here, so one that goes nowhere, such as Home at the start,
// reports nothing. The offset is not checked: callers must pass a character boundary.
void TextEntry::caretMoved(std::size_t newByte) {
    if (newByte == caretByte_) return;
    caretByte_ = newByte;
    if (callbacks_.onCaret) callbacks_.onCaret();
}

void TextEntry::moveLeft() {
    if (active_) caretMoved(previousBoundary(text_, caretByte_));
}

void TextEntry::moveRight() {
    if (active_) caretMoved(nextBoundary(text_, caretByte_));
}

void TextEntry::moveHome() {
    if (active_) caretMoved(0);
}

void TextEntry::moveEnd() {
    if (active_) caretMoved(text_.size());
}

void TextEntry::submit() {
    if (!active_) return;
    // Copied before end(), which clears callbacks_ and runs onEnd, where a new begin() could empty
    // text_. onEnd therefore runs before onSubmit.
    auto onSubmit = callbacks_.onSubmit;
    std::string text = text_;
    end();
    if (onSubmit) onSubmit(text);
}

void TextEntry::cancel() {
    if (!active_) return;
    auto onCancel = callbacks_.onCancel;
    end();
    if (onCancel) onCancel();
}

}  // namespace engine
