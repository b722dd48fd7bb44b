// Line editing shared by every platform's text entry.
#include "engine/textentry/TextEntry.h"

namespace engine {
namespace {

// Length of the UTF-8 sequence starting with `lead`, or 0 if it cannot start one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

void TextEntry::begin(const TextEntryOptions& options, Callbacks callbacks) {
    options_ = options;
    callbacks_ = {};
    text_.clear();
    active_ = true;
    // The initial text goes through the same cleaning, but is not an edit to report.
    typeText(options.initialText);
    callbacks_ = std::move(callbacks);
    showKeyboard();
}

void TextEntry::end() {
    if (!active_) return;
    active_ = false;
    hideKeyboard();
}

void TextEntry::typeText(const std::string& utf8) {
    if (!active_) return;
    std::size_t count = codePoints(text_);
    bool changed = false;
    for (std::size_t i = 0; i < utf8.size() && count < options_.maxLength;) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t len = sequenceLength(lead);
        bool valid = len != 0 && i + len <= utf8.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            valid = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        }
        if (!valid) {
            ++i;
            continue;
        }
        if (len == 1 && (lead < 0x20 || lead == 0x7f)) {
            ++i;
            continue;
        }
        text_.append(utf8, i, len);
        ++count;
        changed = true;
        i += len;
    }
    if (changed && callbacks_.onChange) callbacks_.onChange(text_);
}

void TextEntry::backspace() {
    if (!active_ || text_.empty()) return;
    std::size_t end = text_.size();
    do {
        --end;
    } while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80);
    text_.erase(end);
    if (callbacks_.onChange) callbacks_.onChange(text_);
}

void TextEntry::submit() {
    if (!active_) return;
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
