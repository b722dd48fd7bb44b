// PipBalance: the zero-padded balance of the shops and the start screen.
#include "game/ui/PipBalance.h"

namespace quiblo {

std::string PipBalance::sixDigits(int value) {
    std::string digits = std::to_string(value);
    if (value >= 0 && digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return digits;
}

}  // namespace quiblo
