// A device service answering from a fixed profile: emulation on the desktop, and the test double.
#pragma once

#include <utility>

#include "engine/device/DeviceService.h"

namespace engine {

class EmulatedDevice : public DeviceService {
public:
    explicit EmulatedDevice(DeviceProfile profile) : profile_(std::move(profile)) {}

    std::string osString() override { return profile_.osString; }
    std::string manufacturer() override { return profile_.manufacturer; }
    float dpi() override { return profile_.dpi; }
    PixelSize resolution() override { return profile_.resolution; }
    PixelSize fullScreenSize() override { return profile_.fullScreenSize; }
    bool isEmulated() const override { return true; }

    const DeviceProfile& profile() const { return profile_; }
    void setProfile(DeviceProfile profile) { profile_ = std::move(profile); }

private:
    DeviceProfile profile_;
};

}  // namespace engine
