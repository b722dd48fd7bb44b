// JSON reading and writing for outside data: no exceptions, bounded size and depth.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Caps checked on the raw text before any tree is built: a huge or deeply
// nested document is refused without allocating it or recursing into it.
struct JsonLimits {
    std::size_t maxBytes = 1024 * 1024;
    int maxDepth = 64;
};

struct JsonParseResult {
    std::optional<nlohmann::json> value;  // set when the text parsed
    std::string error;                    // a readable reason otherwise

    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
};

// Parses UTF-8 JSON text. Never throws.
JsonParseResult parseJson(std::string_view text, JsonLimits limits = {});

// Compact text. Invalid UTF-8 in strings is replaced, never thrown on.
std::string dumpJson(const nlohmann::json& value);

// The nesting depth of the text's arrays and objects (0 for a scalar), found by a
// flat scan that understands strings and escapes; stops counting past `stopAt`.
int scanJsonDepth(std::string_view text, int stopAt);

}  // namespace engine
