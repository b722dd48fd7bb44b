// How the screens write a PIP balance or a boost count: six digits with leading zeros.
#pragma once

#include <string>

namespace quiblo {

class PipBalance {
public:
    PipBalance() = delete;

    // Decimal with leading zeros up to six characters (1250 -> "001250");
    // seven or more digits are written in full, a negative number as it is.
    static std::string sixDigits(int value);
};

}  // namespace quiblo
