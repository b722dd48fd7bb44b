// Percent-encoding of a piece of a web address (a query value, a path segment).
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Every byte but the unreserved ones (letters, digits, - _ . ! ~ * ' ( )) as
// %XX, upper-case hex; UTF-8 text is encoded byte by byte. A space is %20.
std::string encodeUriComponent(std::string_view text);

}  // namespace engine
