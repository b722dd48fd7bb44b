// Small helpers for reading descriptor XML with pugixml: capped parsing and strict numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace engine {

// Parses `text` into `doc`; refuses text over the descriptor cap before parsing.
// On failure `error` says why (with the byte offset for syntax errors).
bool parseXmlText(std::string_view text, pugi::xml_document& doc, std::string& error);

// A numeric attribute. Absent -> `fallback` (nullopt when required); present but not a
// finite number (garbage, "12px", "nan") -> nullopt, so callers validate instead of guessing.
std::optional<double> numberAttribute(const pugi::xml_node& node, const char* name,
                                      std::optional<double> fallback = std::nullopt);

// Like numberAttribute but also demands a whole number.
std::optional<long long> integerAttribute(const pugi::xml_node& node, const char* name,
                                          std::optional<long long> fallback = std::nullopt);

}  // namespace engine
