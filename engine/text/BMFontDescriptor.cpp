// BMFont XML parsing with validation of every char and kerning entry.
#include "engine/text/BMFontDescriptor.h"

#include "engine/assets/XmlAttributes.h"
#include "engine/core/Log.h"

#include <cmath>
#include <unordered_set>

namespace engine {
namespace {

// Turns BMFont XML into a font descriptor, working through face and size, common metrics, pages,
// chars and kernings in that order. A fault in the metrics or pages ends the parse with a log line
// and nullopt, while a bad char or kerning is counted and skipped. Pages have to be read before
// chars, because a char's page number is checked against the page list.
constexpr long long kMaxCodepoint = 0x10FFFF;
// Bounds the page list, which is resized to fit the highest id: without a limit one huge id would
// ask for a huge vector.
constexpr long long kMaxPages = 64;

}  // namespace

std::optional<BMFontDescriptor> BMFontDescriptor::parse(std::string_view xml, std::string_view sourceName) {
    const std::string source(sourceName);
    pugi::xml_document doc;
    std::string error;
    if (!parseXmlText(xml, doc, error)) {
        log("bitmap font " + source + ": " + error);
        return std::nullopt;
    }
    const pugi::xml_node root = doc.child("font");
    if (!root) {
        log("bitmap font " + source + ": no <font> element");
        return std::nullopt;
    }
    BMFontDescriptor font;
    // A missing <info> gives a null node, whose attributes read as empty text, so the face is then
    // simply empty.
    const pugi::xml_node info = root.child("info");
    font.face = info.attribute("face").value();
    const auto size = numberAttribute(info, "size", 0.0);
    if (!size) {
        log("bitmap font " + source + ": malformed <info size>");
        return std::nullopt;
    }
    // Only the magnitude is kept: -32 becomes 32.
    font.size = static_cast<float>(std::fabs(*size));

    const pugi::xml_node common = root.child("common");
    const auto lineHeight = numberAttribute(common, "lineHeight");
    // The line height doubles as the default base. The 0 only keeps this expression valid when
    // there is no line height, a case the check below rejects.
    const auto base = numberAttribute(common, "base", lineHeight.value_or(0));
    const auto scaleW = integerAttribute(common, "scaleW", 0), scaleH = integerAttribute(common, "scaleH", 0);
    if (!common || !lineHeight || *lineHeight <= 0 || !base || !scaleW || !scaleH || *scaleW < 0 || *scaleH < 0) {
        log("bitmap font " + source + ": missing or malformed <common lineHeight base scaleW scaleH>");
        return std::nullopt;
    }
    font.lineHeight = static_cast<float>(*lineHeight);
    font.base = static_cast<float>(*base);
    font.scaleW = static_cast<int>(*scaleW);
    font.scaleH = static_cast<int>(*scaleH);

    for (const pugi::xml_node page : root.child("pages").children("page")) {
        const auto id = integerAttribute(page, "id");
        const std::string file = page.attribute("file").value();
        if (!id || *id < 0 || *id >= kMaxPages || file.empty()) {
            log("bitmap font " + source + ": malformed <page> entry");
            return std::nullopt;
        }
        const auto index = static_cast<std::size_t>(*id);
        // Ids may come in any order: id 2 first makes three entries, two of them empty until their
        // pages turn up. For a repeated id the last file wins.
        if (font.pageFiles.size() <= index) font.pageFiles.resize(index + 1);
        font.pageFiles[index] = file;
    }
    if (font.pageFiles.empty()) {
        log("bitmap font " + source + ": no pages");
        return std::nullopt;
    }
    // Finds gaps: ids 0 and 2 leave entry 1 empty. Chars are checked only against the list's size,
    // so a gap would let one name a page without a file.
    for (std::size_t i = 0; i < font.pageFiles.size(); ++i) {
        if (font.pageFiles[i].empty()) {
            log("bitmap font " + source + ": page " + std::to_string(i) + " is not listed");
            return std::nullopt;
        }
    }

    int rejected = 0;
    std::string firstProblem;
    // Counts each problem but keeps only the first text, so a badly damaged font still logs a
    // single line.
    auto reject = [&](const std::string& what) {
        if (rejected++ == 0) firstProblem = what;
    };
    std::unordered_set<char32_t> seen;
    for (const pugi::xml_node node : root.child("chars").children("char")) {
        const auto id = integerAttribute(node, "id");
        const auto x = numberAttribute(node, "x", 0.0), y = numberAttribute(node, "y", 0.0);
        const auto w = numberAttribute(node, "width", 0.0), h = numberAttribute(node, "height", 0.0);
        const auto xo = numberAttribute(node, "xoffset", 0.0), yo = numberAttribute(node, "yoffset", 0.0);
        const auto xa = numberAttribute(node, "xadvance", 0.0);
        const auto page = integerAttribute(node, "page", 0);
        if (!id || *id < 0 || *id > kMaxCodepoint) {
            reject("a char with a missing or malformed id");
            continue;
        }
        const std::string label = "char " + std::to_string(*id);
        if (!x || !y || !w || !h || !xo || !yo || !xa || !page) {
            reject(label + " has a malformed attribute");
            continue;
        }
        // Only the rectangle must not be negative; offsets and advance may be.
        if (*x < 0 || *y < 0 || *w < 0 || *h < 0) {
            reject(label + " has a negative position or size");
            continue;
        }
        // With two pages, 0 and 1 pass and 2 is rejected.
        if (*page < 0 || static_cast<std::size_t>(*page) >= font.pageFiles.size()) {
            reject(label + " names page " + std::to_string(*page) + ", which the font does not have");
            continue;
        }
        // Comes after the other checks, so a malformed char does not block a later good one with
        // the same id. Of two good ones the first is kept.
        if (!seen.insert(static_cast<char32_t>(*id)).second) {
            reject(label + " appears twice");
            continue;
        }
        font.chars.push_back(BMFontChar{static_cast<char32_t>(*id), static_cast<float>(*x), static_cast<float>(*y),
                                        static_cast<float>(*w), static_cast<float>(*h), static_cast<float>(*xo),
                                        static_cast<float>(*yo), static_cast<float>(*xa), static_cast<int>(*page)});
    }
    for (const pugi::xml_node node : root.child("kernings").children("kerning")) {
        const auto first = integerAttribute(node, "first"), second = integerAttribute(node, "second");
        const auto amount = numberAttribute(node, "amount");
        // Only the range of the ids is checked: a pair naming chars the font lacks is kept, and so
        // is a repeated pair.
        if (!first || !second || !amount || *first < 0 || *second < 0 || *first > kMaxCodepoint ||
            *second > kMaxCodepoint) {
            reject("a malformed kerning entry");
            continue;
        }
        font.kernings.push_back(
            BMFontKerning{static_cast<char32_t>(*first), static_cast<char32_t>(*second), static_cast<float>(*amount)});
    }
    if (rejected > 0) {
        log("bitmap font " + source + ": skipped " + std::to_string(rejected) + " bad entr" +
            (rejected == 1 ? "y" : "ies") + " (first: " + firstProblem + ")");
    }
    // A font whose chars were all skipped is still returned, with an empty char list.
    return font;
}

}  // namespace engine
