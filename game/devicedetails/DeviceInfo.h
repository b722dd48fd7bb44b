// Which device the game runs on: the model read from the OS string, and the screen's size.
#pragma once

#include <optional>
#include <string>

namespace quiblo {

// Screen pixels as the platform reports them.
struct ScreenPixels {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenPixels&) const = default;
};

// Screen inches, width and height.
struct ScreenInches {
    double width = 0;
    double height = 0;
};

// The device record. One instance per GameRuntime, made on first use from the
// platform's device service (on the desktop: this machine, or the device it emulates).
class DeviceInfo {
public:
    // Reads an OS string, a manufacturer string, the dpi (0 = unknown) and the resolution.
    DeviceInfo(const std::string& osString, const std::string& manufacturer, double dpi,
               std::optional<ScreenPixels> resolution);

    // The current runtime's record, made from the device service on first call.
    static DeviceInfo& getDeviceDetails();
    // Forgets the record so the next call reads the device service again (tests, emulation).
    static void resetDeviceDetails();

    // The model name for an Apple model identifier in its family's table, if listed.
    static std::optional<std::string> modelName(const std::string& device, const std::string& identifier);

    bool iPhone() const { return device_ == "iPhone"; }
    bool iPad() const { return device_ == "iPad"; }
    bool iPod() const { return device_ == "iPod"; }
    bool iOS() const { return type_ && *type_ == "iOS"; }
    bool isAndroid() const { return type_ && *type_ == "Android"; }
    const std::optional<std::string>& type() const { return type_; }
    const std::string& device() const { return device_; }
    const std::string& deviceName() const { return deviceName_; }
    const std::string& internalName() const { return internalName_; }
    const std::optional<std::string>& version() const { return version_; }
    std::optional<double> dpi() const { return dpi_; }
    const std::optional<ScreenPixels>& resolution() const { return resolution_; }
    // Resolution over dpi; absent when either is missing.
    std::optional<ScreenInches> screenSize() const;
    // The larger side in inches, or -1 without a screen size.
    double screenSizeMax() const;
    // The diagonal in inches, or -1 without a screen size.
    double screenSizeDiag() const;

private:
    bool appleDevice_ = false;
    std::optional<std::string> type_;
    std::string device_ = "Unknown";
    std::string deviceName_;
    std::string internalName_;
    std::optional<std::string> version_;
    std::optional<double> dpi_;
    std::optional<ScreenPixels> resolution_;
};

}  // namespace quiblo
