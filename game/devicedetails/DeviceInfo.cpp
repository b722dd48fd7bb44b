// Device detection from the platform's strings, and the Apple model tables the game tests.
#include "game/devicedetails/DeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>

#include "engine/services/Services.h"
#include "game/GameRuntime.h"

namespace quiblo {

namespace {

// Identifies the device from the platform's strings and derives its screen size in inches. The
// constructor picks the Apple or Android branch, and for Apple it extracts the model identifier
// and looks it up in one of three constant tables. One instance is built from the device service
// on first request and kept in the current GameRuntime until it is reset. The size methods compute
// from the stored resolution and dpi, and depend on both having been accepted by the constructor.
const std::map<std::string, std::string>& iPhoneModels() {
    static const std::map<std::string, std::string> t = {
        {"iPhone1,1", "1"},   {"iPhone1,2", "3G"},  {"iPhone2,1", "3GS"}, {"iPhone3,1", "4"},  {"iPhone3,2", "4"},
        {"iPhone3,3", "4"},   {"iPhone4,1", "4S"},  {"iPhone5,1", "5"},   {"iPhone5,2", "5"},  {"iPhone5,3", "5C"},
        {"iPhone5,4", "5C"},  {"iPhone6,1", "5S"},  {"iPhone6,2", "5S"},  {"iPhone7,2", "6"},  {"iPhone7,1", "6P"},
        {"iPhone8,1", "6S"},  {"iPhone8,2", "6SP"},
    };
    return t;
}

const std::map<std::string, std::string>& iPadModels() {
    static const std::map<std::string, std::string> t = {
        {"iPad1,1", "1"},      {"iPad2,1", "2"},      {"iPad2,2", "2"},      {"iPad2,3", "2"},
        {"iPad2,4", "2"},      {"iPad3,1", "3"},      {"iPad3,2", "3"},      {"iPad3,3", "3"},
        {"iPad3,4", "4"},      {"iPad3,5", "4"},      {"iPad3,6", "4"},      {"iPad4,1", "Air"},
        {"iPad4,2", "Air"},    {"iPad4,3", "Air"},    {"iPad5,3", "Air 2"},  {"iPad5,4", "Air 2"},
        {"iPad6,7", "Pro"},    {"iPad6,8", "Pro"},    {"iPad2,5", "Mini 1"}, {"iPad2,6", "Mini 1"},
        {"iPad2,7", "Mini 1"}, {"iPad4,4", "Mini 2"}, {"iPad4,5", "Mini 2"}, {"iPad4,6", "Mini 2"},
        {"iPad4,7", "Mini 3"}, {"iPad4,8", "Mini 3"}, {"iPad4,9", "Mini 3"}, {"iPad5,1", "Mini 4"},
        {"iPad5,2", "Mini 4"},
    };
    return t;
}

const std::map<std::string, std::string>& iPodModels() {
    static const std::map<std::string, std::string> t = {
        {"iPod1,1", "1"}, {"iPod2,1", "2"}, {"iPod3,1", "3"}, {"iPod4,1", "4"}, {"iPod5,1", "5"}, {"iPod7,1", "6G"},
    };
    return t;
}

bool contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// The lambda takes an unsigned char because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Returns the owning pointer itself by reference, so creating and resetting act on the same slot
// of the current runtime.
std::unique_ptr<DeviceInfo>& instance() { return GameRuntime::current().deviceInfo; }

}  // namespace

DeviceInfo::DeviceInfo(const std::string& osString, const std::string& manufacturer, double dpi,
                       std::optional<ScreenPixels> resolution) {
    if (contains(osString, "iPad") || contains(osString, "iPhone") || contains(osString, "iPod")) {
        // The model identifier is the last word, e.g. "iPhone OS 9.3 iPhone8,1".
        std::string last;
        std::string word;
        // The added space ends the final word, which would otherwise never be copied to last.
        for (char c : osString + " ") {
            if (c == ' ') {
                // Runs of spaces yield empty words, and these must not overwrite the last real
                // one.
                if (!word.empty()) {
                    last = word;
                }
                word.clear();
            } else {
                word += c;
            }
        }
        internalName_ = last;
        const auto comma = internalName_.find(',');
        // "iPhone8,1" gives deviceName_ "iPhone8", then device_ "iPhone" and version_ "6S". An
        // identifier without a comma gives "Unknown", which matches no family below.
        deviceName_ = comma == std::string::npos ? "Unknown" : internalName_.substr(0, comma);
        for (const char* family : {"iPhone", "iPod", "iPad"}) {
            if (contains(deviceName_, family)) {
                device_ = family;
                // The full identifier is looked up, not the part before the comma, since
                // "iPhone7,1" and "iPhone7,2" are different models. One that is not in the table
                // leaves version_ without a value.
                version_ = modelName(device_, internalName_);
                break;
            }
        }
        if (device_ == "Unknown") {
            version_ = "Unknown";
        }
        appleDevice_ = true;
        type_ = "iOS";
    } else if (contains(lower(manufacturer), "android")) {
        device_ = "Android";
        type_ = "Android";
    }
    // A zero, negative, NaN or infinite dpi is not stored, which keeps screenSize from dividing by
    // it.
    if (dpi > 0 && std::isfinite(dpi)) {
        dpi_ = dpi;
    }
    if (resolution && resolution->width > 0 && resolution->height > 0) {
        resolution_ = resolution;
    }
}

DeviceInfo& DeviceInfo::getDeviceDetails() {
    // The service is asked only when the slot is empty. Later calls return the stored object, so a
    // changed resolution shows only after resetDeviceDetails.
    auto& info = instance();
    if (!info) {
        engine::DeviceService& d = engine::services().device();
        const engine::PixelSize px = d.resolution();
        info = std::make_unique<DeviceInfo>(d.osString(), d.manufacturer(), d.dpi(), ScreenPixels{px.width, px.height});
    }
    return *info;
}

// Destroys the object, so references obtained from getDeviceDetails before this call must not be
// used afterwards.
void DeviceInfo::resetDeviceDetails() { instance().reset(); }

// An unknown family and an unlisted identifier both give nullopt.
std::optional<std::string> DeviceInfo::modelName(const std::string& device, const std::string& identifier) {
    const std::map<std::string, std::string>* table = nullptr;
    if (device == "iPhone") {
        table = &iPhoneModels();
    } else if (device == "iPad") {
        table = &iPadModels();
    } else if (device == "iPod") {
        table = &iPodModels();
    }
    if (!table) {
        return std::nullopt;
    }
    const auto it = table->find(identifier);
    if (it == table->end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<ScreenInches> DeviceInfo::screenSize() const {
    if (!dpi_ || !resolution_) {
        return std::nullopt;
    }
    // Pixels divided by dots per inch: 1600 by 1200 at 200 dpi is 8 by 6 inches.
    return ScreenInches{resolution_->width / *dpi_, resolution_->height / *dpi_};
}

double DeviceInfo::screenSizeMax() const {
    const auto s = screenSize();
    // When the size is unknown the result is -1, so a caller comparing with an upper limit has to
    // rule that out first.
    return s ? std::max(s->width, s->height) : -1;
}

double DeviceInfo::screenSizeDiag() const {
    const auto s = screenSize();
    // By Pythagoras, 8 by 6 inches gives 10. An unknown size gives -1 here too.
    return s ? std::sqrt(s->width * s->width + s->height * s->height) : -1;
}

}  // namespace quiblo
