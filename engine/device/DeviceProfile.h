// What a device reports about itself; real or emulated (to try phone start-up on the desktop).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct DeviceProfile {
    std::string name;          // the profile's name, e.g. "iPhone8,1"
    std::string osString;      // e.g. "iPhone OS 9.3 iPhone8,1", "Linux 3.4.67"
    std::string manufacturer;  // e.g. "Apple", "Android Linux"
    float dpi = 0;             // 0 when unknown
    PixelSize resolution;      // the screen in pixels as the device reports it
    PixelSize fullScreenSize;  // the drawing area the app gets in full screen

    // A built-in profile by name: Apple model identifiers ("iPhone8,1",
    // "iPad5,3", ...) and "android-<width>x<height>[@<dpi>]". nullopt when unknown.
    static std::optional<DeviceProfile> find(const std::string& name);
    static std::vector<std::string> builtInNames();
};

}  // namespace engine
