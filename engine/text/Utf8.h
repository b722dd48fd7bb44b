// UTF-8 decoding for text fields; malformed bytes become U+FFFD instead of failing.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
