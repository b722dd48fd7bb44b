// Device detection from OS and manufacturer strings, screen sizes, and the services' device.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/EmulatedDevice.h"
#include "engine/services/Services.h"
#include "game/devicedetails/DeviceInfo.h"

namespace quiblo {
namespace {

// Family and model come from the identifier in the OS string, the Android type from the
// manufacturer. An absent version or type (nullopt) is a different answer from the text "Unknown",
// and the rows keep the two apart.
TEST(DeviceInfo, OsStrings) {
    struct Case {
        const char* os;
        const char* manufacturer;
        const char* device;
        const char* family;
        std::optional<std::string> version;
        std::optional<std::string> type;
    };
    // An identifier missing from the table, iPhone9,1, still yields its device and family but no
    // version. Without a comma all three read "Unknown", though the type stays iOS. The two
    // Android rows show that the manufacturer is matched in any case and as part of a longer text.
    const Case cases[] = {
        {"iPhone OS 9.3 iPhone7,2", "Apple", "iPhone", "iPhone7", "6", "iOS"},
        {"iPhone OS 9.3 iPad2,5", "Apple", "iPad", "iPad2", "Mini 1", "iOS"},
        {"iPhone OS 9.3 iPad5,3", "Apple", "iPad", "iPad5", "Air 2", "iOS"},
        {"iPhone OS 8.1 iPod7,1", "Apple", "iPod", "iPod7", "6G", "iOS"},
        {"iPhone OS 10 iPhone9,1", "Apple", "iPhone", "iPhone9", std::nullopt, "iOS"},  // not in the table
        {"iPhone OS 10 iPhone", "Apple", "Unknown", "Unknown", "Unknown", "iOS"},       // no comma
        {"iPhone OS 9.3 iPhone8,1  ", "Apple", "iPhone", "iPhone8", "6S", "iOS"},      // trailing blanks
        {"Linux 3.4.67", "Android Linux", "Android", "", std::nullopt, "Android"},
        {"Linux 3.4.67", "ANDROID", "Android", "", std::nullopt, "Android"},
        {"Windows 10", "Microsoft", "Unknown", "", std::nullopt, std::nullopt},
        {"", "", "Unknown", "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.os);
        const DeviceInfo d(c.os, c.manufacturer, 326, ScreenPixels{1334, 750});
        EXPECT_EQ(d.device(), c.device);
        EXPECT_EQ(d.deviceName(), c.family);
        EXPECT_EQ(d.version(), c.version);
        EXPECT_EQ(d.type(), c.type);
        // A row without a type compares unequal to both optionals, so the Windows and empty rows
        // expect iOS and Android to be false alike.
        EXPECT_EQ(d.iOS(), c.type == std::optional<std::string>("iOS"));
        EXPECT_EQ(d.isAndroid(), c.type == std::optional<std::string>("Android"));
        EXPECT_EQ(d.iPhone(), std::string(c.device) == "iPhone");
        EXPECT_EQ(d.iPad(), std::string(c.device) == "iPad");
        EXPECT_EQ(d.iPod(), std::string(c.device) == "iPod");
    }
    // The internal name keeps the whole identifier with its minor number, where deviceName stops
    // at the comma and would give iPhone8.
    EXPECT_EQ(DeviceInfo("iPhone OS 9.3 iPhone8,1", "Apple", 0, std::nullopt).internalName(), "iPhone8,1");
}

TEST(DeviceInfo, EveryModelOfTheTables) {
    struct Case {
        const char* device;
        const char* first;
        const char* last;
        const char* name;
    };
    // Ranges of identifiers "<device><major>,<minor>".
    const std::pair<std::string, std::string> models[] = {
        {"iPhone1,1", "1"},  {"iPhone1,2", "3G"}, {"iPhone2,1", "3GS"}, {"iPhone3,3", "4"},    {"iPhone4,1", "4S"},
        {"iPhone5,2", "5"},  {"iPhone5,4", "5C"}, {"iPhone6,2", "5S"},  {"iPhone7,1", "6P"},   {"iPhone8,2", "6SP"},
        {"iPad1,1", "1"},    {"iPad2,4", "2"},    {"iPad3,3", "3"},     {"iPad3,4", "4"},      {"iPad4,3", "Air"},
        {"iPad6,8", "Pro"},  {"iPad2,7", "Mini 1"}, {"iPad4,6", "Mini 2"}, {"iPad4,9", "Mini 3"}, {"iPad5,2", "Mini 4"},
        {"iPod1,1", "1"},    {"iPod5,1", "5"},
    };
    // The major number alone does not settle the model: iPad2,4 is a "2" but iPad2,7 a "Mini 1",
    // and iPad4 covers "Air", "Mini 2" and "Mini 3" as the minor number rises.
    for (const auto& [id, name] : models) {
        // The manufacturer is empty here, so the version has to be found from the identifier at
        // the end of the OS string alone.
        const DeviceInfo d("OS " + id, "", 0, std::nullopt);
        EXPECT_EQ(d.version(), name) << id;
    }
}

TEST(DeviceInfo, ScreenSizes) {
    const DeviceInfo phone("iPhone OS iPhone7,2", "Apple", 326, ScreenPixels{1334, 750});
    // An ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(phone.screenSize().has_value());
    EXPECT_NEAR(phone.screenSize()->width, 1334.0 / 326, 1e-9);
    EXPECT_NEAR(phone.screenSizeMax(), 1334.0 / 326, 1e-9);
    // Pixels over dots per inch give inches: 1334 / 326 is about 4.09 for the longer side, and the
    // diagonal of about 1530 pixels gives about 4.69.
    EXPECT_NEAR(phone.screenSizeDiag(), std::hypot(1334.0, 750.0) / 326, 1e-9);
    // With a dpi of 0 there is nothing to divide by, so the size is absent and the two derived
    // lengths answer -1; the resolution is still handed back as given.
    const DeviceInfo noDpi("Linux", "Android", 0, ScreenPixels{1920, 1080});
    EXPECT_FALSE(noDpi.screenSize().has_value());
    EXPECT_EQ(noDpi.screenSizeMax(), -1);
    EXPECT_EQ(noDpi.screenSizeDiag(), -1);
    EXPECT_EQ(noDpi.resolution(), (ScreenPixels{1920, 1080}));
    const DeviceInfo noScreen("Linux", "Android", 400, std::nullopt);
    EXPECT_FALSE(noScreen.screenSize().has_value());
    EXPECT_EQ(noScreen.dpi(), 400);
}

TEST(DeviceInfo, TheOneRecordComesFromTheDeviceService) {
    engine::DeviceProfile profile;
    profile.osString = "iPhone OS 9.3 iPad5,3";
    profile.manufacturer = "Apple";
    profile.dpi = 264;
    profile.resolution = {2048, 1536};
    // Installed before the record is asked for, because the record is made from the device service
    // once and then kept.
    engine::services().setDevice(std::make_unique<engine::EmulatedDevice>(profile));
    DeviceInfo& d = DeviceInfo::getDeviceDetails();
    EXPECT_TRUE(d.iPad());
    EXPECT_EQ(d.version(), "Air 2");
    EXPECT_EQ(&DeviceInfo::getDeviceDetails(), &d) << "made once";
    // Dropped before the check on the null platform; the kept record would otherwise go on
    // describing the iPad after the services were replaced.
    DeviceInfo::resetDeviceDetails();
    engine::Services::installNull();
    EXPECT_TRUE(DeviceInfo::getDeviceDetails().isAndroid()) << "the null platform emulates an Android device";
}

}  // namespace
}  // namespace quiblo
