// Device details: emulated profiles for the start-up rules, and this machine's own display.
#include <cmath>

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/device/EmulatedDevice.h"
#include "engine/device/SdlDevice.h"
#include "engine/services/Services.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Checks what the engine learns about its screen and system, from a named profile or from SDL, and
// how start-up arguments choose between the two. A profile is looked up by name and handed to an
// emulated device, whose pixel size and density give the diagonal that parts phones from tablets
// at 8 inches. Apple profiles carry their model identifier as the last word of the system text,
// which is the whole text when it holds no space. The final test goes through the installed
// services, where a known name gives an emulated device and an unknown one falls back to the real
// display.
std::string lastWord(const std::string& s) { return s.substr(s.rfind(' ') + 1); }

// Pixels divided by density give inches per side: 1334x750 at 326 is about 4.09 by 2.30, a
// diagonal of about 4.7. The density must be above zero for the result to mean anything.
double diagonalInches(DeviceService& d) {
    return std::hypot(d.resolution().width / d.dpi(), d.resolution().height / d.dpi());
}

TEST(DeviceProfile, Android1080pReportsAnAndroidPhoneScreen) {
    auto profile = DeviceProfile::find("android-1920x1080");
    ASSERT_TRUE(profile.has_value());
    EmulatedDevice device(*profile);
    std::string maker = device.manufacturer();
    // Lower-casing first makes the search below independent of how the maker's name is
    // capitalised.
    std::transform(maker.begin(), maker.end(), maker.begin(), ::tolower);
    EXPECT_NE(maker.find("android"), std::string::npos);
    // These two letters begin iPhone, iPad and iPod alike, so one search rules out all three.
    EXPECT_EQ(device.osString().find("iP"), std::string::npos) << "must not look like an Apple device";
    EXPECT_EQ(device.fullScreenSize(), (PixelSize{1920, 1080}));
    EXPECT_EQ(device.resolution(), (PixelSize{1920, 1080}));
    EXPECT_GT(device.dpi(), 0);
    EXPECT_GT(diagonalInches(device), 0);
    EXPECT_LT(diagonalInches(device), 8) << "a phone gets the phone layout";
    EXPECT_TRUE(device.isEmulated());
}

// The number after the @ sets the density. At 224 the screen measures about 8.6 by 5.4 inches,
// roughly 10.1 across, which is past the phone limit.
TEST(DeviceProfile, AndroidDpiCanBeGivenForATablet) {
    auto profile = DeviceProfile::find("android-1920x1200@224");
    ASSERT_TRUE(profile.has_value());
    EmulatedDevice device(*profile);
    EXPECT_EQ(device.dpi(), 224);
    EXPECT_GE(diagonalInches(device), 8);
}

TEST(DeviceProfile, IPhoneReportsItsModelIdentifierLast) {
    auto profile = DeviceProfile::find("iPhone8,1");
    ASSERT_TRUE(profile.has_value());
    EmulatedDevice device(*profile);
    EXPECT_NE(device.osString().find("iPhone"), std::string::npos);
    EXPECT_EQ(lastWord(device.osString()), "iPhone8,1");
    EXPECT_EQ(device.dpi(), 326);
    // Sizes are given in landscape, the longer side first.
    EXPECT_EQ(device.fullScreenSize(), (PixelSize{1334, 750}));
    EXPECT_LT(diagonalInches(device), 8);
}

// A profile may be found by its model identifier or by a friendlier alias such as iphone6, but the
// system text must always end in the identifier.
TEST(DeviceProfile, AppleModelsReportTheScreensTheStartUpNeeds) {
    struct Case {
        const char* name;
        const char* id;
        PixelSize fullScreen;
        bool tablet;
    };
    for (const Case& c : {Case{"iPhone5,1", "iPhone5,1", {1136, 640}, false},
                          Case{"iphone6", "iPhone7,2", {1334, 750}, false},
                          Case{"iPad5,3", "iPad5,3", {2048, 1536}, true},
                          Case{"ipad-mini", "iPad2,5", {1024, 768}, false},
                          Case{"iPod5,1", "iPod5,1", {1136, 640}, false}}) {
        SCOPED_TRACE(c.name);
        auto profile = DeviceProfile::find(c.name);
        ASSERT_TRUE(profile.has_value());
        EmulatedDevice device(*profile);
        EXPECT_EQ(lastWord(device.osString()), c.id);
        EXPECT_EQ(device.fullScreenSize(), c.fullScreen);
        // The small iPad counts as a phone here: its 1024x768 screen is 1280 pixels across, which
        // stays under 8 inches only with a density above 160. The large one has 2560 pixels across
        // and must come out at 8 inches or more.
        EXPECT_EQ(diagonalInches(device) >= 8, c.tablet) << diagonalInches(device);
    }
}

TEST(DeviceProfile, UnknownOrMalformedNamesAreRefused) {
    // Besides unknown names these cover a missing size or height, a zero side, letters for
    // numbers, an empty or negative density, and a size out of range. Each must give no profile
    // instead of a device with a nonsensical screen.
    for (const char* name : {"", "nokia-3310", "iPhone99,1", "android-", "android-1920", "android-0x1080",
                             "android-axb", "android-1920x1080@", "android-1920x1080@-5", "android-99999x1"}) {
        EXPECT_FALSE(DeviceProfile::find(name).has_value()) << name;
    }
    EXPECT_FALSE(DeviceProfile::builtInNames().empty());
}

TEST(SdlDevice, ReportsThisMachinesDisplay) {
    // The display can only be asked while SDL's video part is running, so it is started before the
    // device is used.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SdlDevice device;
    EXPECT_FALSE(device.osString().empty());
    // The first letter is left out so that both Android and android would be caught.
    EXPECT_EQ(device.manufacturer().find("ndroid"), std::string::npos);
    EXPECT_GT(device.resolution().width, 0);
    EXPECT_GT(device.fullScreenSize().height, 0);
    EXPECT_GE(device.dpi(), 0);  // the dummy driver may not know it
    EXPECT_FALSE(device.isEmulated());
    // The device object outlives the video part on purpose: it has to ask SDL again and answer an
    // empty size, not repeat a remembered one.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(device.resolution(), (PixelSize{0, 0})) << "no display without video";
}

TEST(DesktopOptions, DeveloperArgumentsPickDeviceDirectoryAndSeed) {
    const char* argv[] = {"quiblo", "--device=iPhone8,1", "--fullscreen", "--data-dir=/tmp/q", "--seed=77", nullptr};
    std::vector<std::string> unused;
    // The count of 5 leaves out the closing null. Arguments the parser does not know are handed
    // back in the list, without the program name.
    DesktopOptions o = DesktopOptions::fromArguments(5, argv, &unused);
    EXPECT_EQ(o.deviceProfile, "iPhone8,1");
    EXPECT_EQ(o.dataDirectory, "/tmp/q");
    EXPECT_EQ(o.randomSeed, 77u);
    EXPECT_EQ(unused, std::vector<std::string>{"--fullscreen"});

    const char* bad[] = {"quiblo", "--seed=lots"};
    LogCapture log;
    // A seed that is not a number becomes 0 with one log line. The list of unused arguments may be
    // left out.
    EXPECT_EQ(DesktopOptions::fromArguments(2, bad).randomSeed, 0u);
    EXPECT_EQ(log.lineCount(), 1);
}

TEST(SdlDevice, DesktopInstallCanEmulateAProfile) {
    testing::TempDir dir;
    {
        LogCapture log;
        // The three values are the data directory, the profile name and the random seed. The block
        // around this ends the first log capture before the second one begins.
        Services::installDesktop({dir.path(), "android-1080p", 99});
        EXPECT_TRUE(log.contains("emulating"));
    }
    EXPECT_TRUE(services().device().isEmulated());
    EXPECT_EQ(services().device().fullScreenSize(), (PixelSize{1920, 1080}));
    // Saving and loading back goes through the store that the same install set up.
    EXPECT_TRUE(services().store().save("td_user", {{"userGroup", 1}}).ok);
    EXPECT_EQ(services().store().load("td_user"), nlohmann::json({{"userGroup", 1}}));

    LogCapture log;
    // Installing again replaces the emulated device. An unknown name is logged and does not stop
    // the start-up.
    Services::installDesktop({dir.path(), "no-such-phone", 99});
    EXPECT_TRUE(log.contains("unknown profile"));
    EXPECT_FALSE(services().device().isEmulated());
}

}  // namespace
}  // namespace engine
