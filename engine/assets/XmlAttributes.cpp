// Capped XML parsing and strict attribute numbers for the atlas and font descriptors.
#include "engine/assets/XmlAttributes.h"

#include "engine/assets/FileBytes.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Parses descriptor text into a pugixml document and converts attributes to numbers strictly.
// Integer reading is built on number reading, so both share the same trimming and whole-text
// check. Absent and malformed attributes are kept apart: the fallback covers only absence, and
// malformed text gives nullopt even when a fallback was supplied.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

bool parseXmlText(std::string_view text, pugi::xml_document& doc, std::string& error) {
    if (text.size() > kMaxDescriptorBytes) {
        error = "too large (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    // The length is passed explicitly, so `text` need not be null-terminated, and load_buffer
    // works on its own copy, so `doc` doesn't depend on `text` afterwards.
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        error = std::string("not valid XML: ") + result.description() + " at byte " +
                std::to_string(result.offset);
        return false;
    }
    return true;
}

std::optional<double> numberAttribute(const pugi::xml_node& node, const char* name,
                                      std::optional<double> fallback) {
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr) return fallback;
    std::string_view text = trimmed(attr.value());
    // std::from_chars does not accept a leading plus sign, so "+5" would otherwise fail.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so `end` must reach the end of the
    // text. It also accepts "inf" and "nan", hence the isfinite test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> integerAttribute(const pugi::xml_node& node, const char* name,
                                          std::optional<long long> fallback) {
    // Absence is settled here because numberAttribute, called without a fallback, would return
    // nullopt for both cases. "3.0" passes as 3; "3.5" is refused.
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr) return fallback;
    const auto value = numberAttribute(node, name);
    // Beyond 2^53 a double no longer holds every integer; no descriptor needs that.
    if (!value || std::floor(*value) != *value || std::fabs(*value) > 9.0e15) return std::nullopt;
    return static_cast<long long>(*value);
}

}  // namespace engine
