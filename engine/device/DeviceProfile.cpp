// Built-in device profiles for emulation: Apple models by identifier and Android screens by size.
#include "engine/device/DeviceProfile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Turns a device name into the details an emulated device reports. A known alias is first swapped
// for its full name, which is looked up in the Apple table and otherwise, if it starts with
// "android-", parsed for its size and dpi; other names give no profile. Letter case is ignored
// throughout. The Apple table holds portrait sizes, from which find derives both the reported
// screen and the turned drawing area.
struct AppleModel {
    const char* id;
    int shortSide;  // native portrait pixels
    int longSide;
    float dpi;
};

// The screens of the Apple models the start-up rules know.
constexpr std::array kAppleModels{
    AppleModel{"iPhone1,1", 320, 480, 163},   AppleModel{"iPhone1,2", 320, 480, 163},
    AppleModel{"iPhone2,1", 320, 480, 163},   AppleModel{"iPhone3,1", 640, 960, 326},
    AppleModel{"iPhone3,2", 640, 960, 326},   AppleModel{"iPhone3,3", 640, 960, 326},
    AppleModel{"iPhone4,1", 640, 960, 326},   AppleModel{"iPhone5,1", 640, 1136, 326},
    AppleModel{"iPhone5,2", 640, 1136, 326},  AppleModel{"iPhone5,3", 640, 1136, 326},
    AppleModel{"iPhone5,4", 640, 1136, 326},  AppleModel{"iPhone6,1", 640, 1136, 326},
    AppleModel{"iPhone6,2", 640, 1136, 326},  AppleModel{"iPhone7,2", 750, 1334, 326},
    AppleModel{"iPhone7,1", 1242, 2208, 401}, AppleModel{"iPhone8,1", 750, 1334, 326},
    AppleModel{"iPhone8,2", 1242, 2208, 401}, AppleModel{"iPad1,1", 768, 1024, 132},
    AppleModel{"iPad2,1", 768, 1024, 132},    AppleModel{"iPad2,2", 768, 1024, 132},
    AppleModel{"iPad2,3", 768, 1024, 132},    AppleModel{"iPad2,4", 768, 1024, 132},
    AppleModel{"iPad2,5", 768, 1024, 163},    AppleModel{"iPad2,6", 768, 1024, 163},
    AppleModel{"iPad2,7", 768, 1024, 163},    AppleModel{"iPad3,1", 1536, 2048, 264},
    AppleModel{"iPad3,2", 1536, 2048, 264},   AppleModel{"iPad3,3", 1536, 2048, 264},
    AppleModel{"iPad3,4", 1536, 2048, 264},   AppleModel{"iPad3,5", 1536, 2048, 264},
    AppleModel{"iPad3,6", 1536, 2048, 264},   AppleModel{"iPad4,1", 1536, 2048, 264},
    AppleModel{"iPad4,2", 1536, 2048, 264},   AppleModel{"iPad4,3", 1536, 2048, 264},
    AppleModel{"iPad4,4", 1536, 2048, 326},   AppleModel{"iPad4,5", 1536, 2048, 326},
    AppleModel{"iPad4,6", 1536, 2048, 326},   AppleModel{"iPad4,7", 1536, 2048, 326},
    AppleModel{"iPad4,8", 1536, 2048, 326},   AppleModel{"iPad4,9", 1536, 2048, 326},
    AppleModel{"iPad5,1", 1536, 2048, 326},   AppleModel{"iPad5,2", 1536, 2048, 326},
    AppleModel{"iPad5,3", 1536, 2048, 264},   AppleModel{"iPad5,4", 1536, 2048, 264},
    AppleModel{"iPad6,7", 2048, 2732, 264},   AppleModel{"iPad6,8", 2048, 2732, 264},
    AppleModel{"iPod1,1", 320, 480, 163},     AppleModel{"iPod2,1", 320, 480, 163},
    AppleModel{"iPod3,1", 320, 480, 163},     AppleModel{"iPod4,1", 640, 960, 326},
    AppleModel{"iPod5,1", 640, 1136, 326},    AppleModel{"iPod7,1", 640, 1136, 326},
};

// Maps a short name to a full one. alias must be written in lower case, because find lowers only
// the request before comparing.
struct Alias {
    const char* alias;
    const char* name;
};

// Each name must be an Apple identifier from the table above or a complete android size string.
// find compares aliases with the original request, so an alias pointing to another alias would not
// be followed.
constexpr std::array kAliases{
    Alias{"iphone4", "iPhone3,1"},        Alias{"iphone5", "iPhone5,1"},     Alias{"iphone6", "iPhone7,2"},
    Alias{"iphone6plus", "iPhone7,1"},    Alias{"iphone6s", "iPhone8,1"},    Alias{"ipad2", "iPad2,1"},
    Alias{"ipad-mini", "iPad2,5"},        Alias{"ipad-retina", "iPad3,4"},   Alias{"ipad-air2", "iPad5,3"},
    Alias{"ipad-pro", "iPad6,7"},         Alias{"android-1080p", "android-1920x1080"},
    Alias{"android-720p", "android-1280x720"}, Alias{"android-tablet", "android-1920x1200@224"},
};

// Works on its own copy of the string. The unsigned char parameter matters: std::tolower is
// undefined for the negative values a plain char can hold.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Succeeds only when the whole text is a number that fits an int: "1080p" stops at the p and
// fails. A minus sign is accepted, so callers check the range themselves. out may be overwritten
// even when the result is false.
bool parseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// "android-<w>x<h>[@<dpi>]"; without a dpi the screen is taken as a 5-inch phone.
std::optional<DeviceProfile> androidProfile(const std::string& name) {
    const std::string prefix = "android-";
    std::string_view rest(name);
    // The name must already start with the prefix in lower case, which find ensures; removing more
    // characters than the view holds would be undefined.
    rest.remove_prefix(prefix.size());
    std::string_view dpiText;
    bool hasDpi = false;
    // The dpi is cut off first so that rest holds only the size: "1920x1200@224" leaves
    // "1920x1200" and a dpiText of "224".
    if (auto at = rest.find('@'); at != std::string_view::npos) {
        hasDpi = true;
        dpiText = rest.substr(at + 1);
        rest = rest.substr(0, at);
    }
    auto x = rest.find('x');
    int w = 0, h = 0, dpi = 0;
    // The missing x is tested first because the substr calls depend on its position. A second x
    // would land in the height text and fail there.
    if (x == std::string_view::npos || !parseInt(rest.substr(0, x), w) || !parseInt(rest.substr(x + 1), h)) {
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return std::nullopt;
    // hasDpi tells an empty dpi from an absent one: "android-1280x720@" is refused, while
    // "android-1280x720" goes on to the estimate below.
    if (hasDpi && (!parseInt(dpiText, dpi) || dpi <= 0 || dpi > 2000)) return std::nullopt;
    DeviceProfile p;
    p.name = name;
    p.osString = "Linux 3.10.61-android";
    p.manufacturer = "Android Linux";
    // The estimate is the pixel diagonal over 5 inches: 1920x1080 has a diagonal of about 2202.9,
    // giving 441 dpi.
    p.dpi = dpi > 0 ? static_cast<float>(dpi) : std::round(std::hypot(float(w), float(h)) / 5.0f);
    p.resolution = {w, h};
    // Both sizes keep the order in which they were written; nothing is turned here, unlike for the
    // Apple models.
    p.fullScreenSize = {w, h};
    return p;
}

}  // namespace

std::optional<DeviceProfile> DeviceProfile::find(const std::string& requested) {
    std::string name = requested;
    for (const Alias& a : kAliases) {
        if (lower(requested) == a.alias) name = a.name;
    }
    for (const AppleModel& m : kAppleModels) {
        if (lower(name) != lower(m.id)) continue;
        DeviceProfile p;
        // Takes the table's spelling, so a request for "IPHONE8,1" still reports "iPhone8,1".
        p.name = m.id;
        p.osString = std::string("iPhone OS 9.3 ") + m.id;
        p.manufacturer = "Apple";
        p.dpi = m.dpi;
        // Apple devices report their screen portrait; the landscape app gets it turned.
        p.resolution = {m.shortSide, m.longSide};
        // For iPhone8,1 the resolution is 750x1334 and the drawing area 1334x750.
        p.fullScreenSize = {m.longSide, m.shortSide};
        return p;
    }
    // rfind from position 0 matches only at the start of the name. The lowered name is passed on,
    // so the profile's name is in lower case too.
    if (lower(name).rfind("android-", 0) == 0) return androidProfile(lower(name));
    return std::nullopt;
}

std::vector<std::string> DeviceProfile::builtInNames() {
    std::vector<std::string> names;
    for (const AppleModel& m : kAppleModels) names.emplace_back(m.id);
    for (const Alias& a : kAliases) names.emplace_back(a.alias);
    // This entry shows the pattern to follow; find returns nullopt for it as it stands.
    names.emplace_back("android-<width>x<height>[@<dpi>]");
    return names;
}

}  // namespace engine
