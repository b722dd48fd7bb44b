// Percent-encoding for share links.
#include "engine/share/UrlEncoding.h"

namespace engine {

// Works in one pass, byte by byte; '%' is escaped too, so already encoded text is encoded again:
// %20 becomes %2520.
std::string encodeUriComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Worst case is three characters per byte, so the appends never reallocate.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and the shift below would
        // index before kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' ||
                                c == '(' || c == ')';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High half first: 0xC3 gives C, then 3.
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

}  // namespace engine
