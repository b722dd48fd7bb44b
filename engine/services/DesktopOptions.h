// How the desktop services are set up: data directory, emulated device, random seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DesktopOptions {
    // Where the store keeps its records; empty = the player's data directory.
    std::string dataDirectory;
    // A device profile to emulate (see DeviceProfile::find); empty = this machine.
    std::string deviceProfile;
    // Seed for the random source; 0 = from the OS's entropy.
    uint64_t randomSeed = 0;

    // Developer options from the command line: --device=<profile>, --data-dir=<path>,
    // --seed=<number>. Other arguments are left for the caller and listed in `unused`.
    static DesktopOptions fromArguments(int argc, const char* const* argv, std::vector<std::string>* unused = nullptr);
};

}  // namespace engine
