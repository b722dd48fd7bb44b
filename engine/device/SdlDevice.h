// The desktop's own device details, read from SDL's display information.
#pragma once

#include "engine/device/DeviceService.h"

namespace engine {

// Reads the primary display. Without a video subsystem (headless) the
// resolution and dpi are 0 and the strings still name the OS.
class SdlDevice : public DeviceService {
public:
    std::string osString() override;
    std::string manufacturer() override;
    float dpi() override;
    PixelSize resolution() override;
    PixelSize fullScreenSize() override;
    bool isEmulated() const override { return false; }
};

}  // namespace engine
