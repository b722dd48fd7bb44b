// Device details for the start-up scaling: OS and manufacturer strings, dpi, resolution.
#pragma once

#include <string>

#include "engine/device/DeviceProfile.h"

namespace engine {

class DeviceService {
public:
    virtual ~DeviceService() = default;

    virtual std::string osString() = 0;
    virtual std::string manufacturer() = 0;
    virtual float dpi() = 0;                // 0 when the platform does not know
    virtual PixelSize resolution() = 0;     // the screen, pixels
    virtual PixelSize fullScreenSize() = 0; // the full-screen drawing area, pixels
    // Whether these are an emulated device's answers rather than this machine's.
    virtual bool isEmulated() const = 0;
};

}  // namespace engine
