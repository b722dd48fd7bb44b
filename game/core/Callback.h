// The named-callback type through which the board and the timer report to their owner.
#pragma once

#include <functional>
#include <string>
#include <variant>

namespace quiblo {

// The one argument a callback may carry: nothing, a flag ("warning"), a score
// ("score") or a boost name ("layerstuck").
using CallbackArg = std::variant<std::monostate, bool, int, std::string>;
using Callback = std::function<void(const CallbackArg&)>;

}  // namespace quiblo
