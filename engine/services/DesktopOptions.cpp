// Reading the desktop developer options from the command line.
#include "engine/services/DesktopOptions.h"

#include <charconv>

#include "engine/core/Log.h"

namespace engine {

// Walks the arguments once, starting at 1 because argv[0] is the program's own name, and matches
// each against the known "--key=" prefixes. When an option is repeated, the later one wins. A seed
// that does not parse is logged and leaves the earlier value; it is not added to `unused`.
DesktopOptions DesktopOptions::fromArguments(int argc, const char* const* argv, std::vector<std::string>* unused) {
    DesktopOptions options;
    auto valueOf = [](const std::string& arg, const std::string& key, std::string& out) {
        if (arg.rfind(key, 0) != 0) return false;
        out = arg.substr(key.size());
        return true;
    };
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        std::string arg = argv[i];
        std::string value;
        if (valueOf(arg, "--device=", value)) {
            options.deviceProfile = value;
        } else if (valueOf(arg, "--data-dir=", value)) {
            options.dataDirectory = value;
        } else if (valueOf(arg, "--seed=", value)) {
            uint64_t seed = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // The whole text must be used up: "12x" parses as 12 but stops at the x, so it is
            // refused, as are an empty value, "-1" and a number too big for 64 bits.
            if (ec == std::errc() && ptr == value.data() + value.size()) options.randomSeed = seed;
            else log("options: --seed wants a whole number, ignored");
        } else if (unused != nullptr) {
            unused->push_back(arg);
        }
    }
    return options;
}

}  // namespace engine
