// The service registry and its two standard set-ups.
#include "engine/services/Services.h"

#include "engine/ads/FakeInterstitialAds.h"
#include "engine/ads/FakeVideoAds.h"
#include "engine/analytics/AnalyticsLog.h"
#include "engine/rating/DesktopRatingPrompt.h"
#include "engine/rating/FakeRatingPrompt.h"
#include "engine/share/DesktopShareSheet.h"
#include "engine/share/RecordingShareSheet.h"
#include "engine/notifications/DesktopNotifications.h"
#include "engine/analytics/RecordingAnalytics.h"
#include "engine/notifications/RecordingNotifications.h"

#include "engine/core/Log.h"
#include "engine/http/CurlHttpClient.h"
#include "engine/device/EmulatedDevice.h"
#include "engine/store/DesktopStore.h"
#include "engine/store/FileStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/http/NullHttpClient.h"
#include "engine/lifecycle/NullLifecycle.h"
#include "engine/sound/NullSoundSystem.h"
#include "engine/textentry/NullTextEntry.h"
#include "engine/device/SdlDevice.h"
#include "engine/lifecycle/SdlLifecycle.h"
#include "engine/sound/SdlMixerSoundSystem.h"
#include "engine/textentry/SdlTextEntry.h"
#include "engine/random/SeededRandom.h"
#include "engine/runtime/Runtime.h"
#include "engine/clock/SystemClock.h"
#include "engine/clock/VirtualClock.h"

namespace engine {

// Fills the registry with one of two complete sets: silent, recording or fake services, or the
// real desktop ones. The constructor installs the null set on this object directly, because the
// static installers go through the current runtime, which is not yet the one being built. Either
// set can replace an earlier one, so both installers first drop HTTP and sound, then build the
// rest. Order matters in the desktop set, where later services take references to the store, clock
// and lifecycle made before them.
Services::Services() { installNullHere(); }

Services::~Services() {
    // HTTP workers and audio callbacks stop before anything they might report to.
    http_.reset();
    sound_.reset();
}

// Acts on the current runtime's services, so a runtime must be installed first; the same holds for
// installDesktop.
void Services::installNull() { services().installNullHere(); }

void Services::installDesktop(const DesktopOptions& options) { services().installDesktopHere(options); }

void Services::installNullHere() {
    // The old HTTP client and sound system go before any other service is replaced, so their
    // threads are not left reporting to something already destroyed.
    http_.reset();
    sound_.reset();
    clock_ = std::make_unique<VirtualClock>();
    // A fixed seed gives the same sequence of random numbers on each run.
    random_ = std::make_unique<SeededRandom>(1);
    store_ = std::make_unique<MemoryStore>();
    lifecycle_ = std::make_unique<NullLifecycle>();
    textEntry_ = std::make_unique<NullTextEntry>();
    device_ = std::make_unique<EmulatedDevice>(*DeviceProfile::find("android-1920x1080"));
    sound_ = std::make_unique<NullSoundSystem>();
    http_ = std::make_unique<NullHttpClient>();
    notifications_ = std::make_unique<RecordingNotifications>();
    setAnalytics(std::make_unique<RecordingAnalytics>());
    setVideoAds(std::make_unique<FakeVideoAds>());
    setInterstitialAds(std::make_unique<FakeInterstitialAds>());
    rating_ = std::make_unique<FakeRatingPrompt>();
    shareSheet_ = std::make_unique<RecordingShareSheet>();
}

void Services::installDesktopHere(const DesktopOptions& options) {
    http_.reset();
    sound_.reset();
    clock_ = std::make_unique<SystemClock>();
    // Seed 0 stands for "not set", so passing --seed=0 also draws from entropy.
    random_ = std::make_unique<SeededRandom>(options.randomSeed != 0 ? options.randomSeed : SeededRandom::entropySeed());
    std::string dir = options.dataDirectory.empty() ? FileStore::defaultDirectory() : options.dataDirectory;
    store_ = DesktopStore::openOrExit(dir);  // a second copy on one data directory tells the player and exits
    lifecycle_ = std::make_unique<SdlLifecycle>();
    textEntry_ = std::make_unique<SdlTextEntry>();
    // The constructor has already put an emulated device here. Clearing it lets the check after
    // this block tell whether a profile was found; without that, the null set's device would stay
    // in use.
    device_.reset();
    if (!options.deviceProfile.empty()) {
        if (auto profile = DeviceProfile::find(options.deviceProfile)) {
            log("device: emulating " + profile->name);
            device_ = std::make_unique<EmulatedDevice>(*profile);
        } else {
            log("device: unknown profile \"" + options.deviceProfile + "\", using this machine's display");
        }
    }
    if (!device_) device_ = std::make_unique<SdlDevice>();
    sound_ = std::make_unique<SdlMixerSoundSystem>();
    http_ = std::make_unique<CurlHttpClient>();
    // Reminders ask the player once, in a native box; without one, no reminders.
    Lifecycle* system = lifecycle_.get();
    // The store and clock are handed over by dereferencing, so both must have been created by this
    // point.
    notifications_ = std::make_unique<DesktopNotifications>(
        *store_, *clock_, [system](std::function<void(bool)> answer) {
            if (!system->supportsMessageBox()) return answer(false);
            // Only answer 1, the second button, counts as consent; any other value is passed on as
            // a refusal.
            system->messageBox("Quiblo", "May Quiblo remind you once a day to keep your streak going?",
                               {"Not now", "Allow"}, [answer](int chosen) { answer(chosen == 1); });
        });
    // Without a data directory the path stays empty; joining it anyway would give "/analytics.log"
    // at the root of the file system.
    setAnalytics(std::make_unique<AnalyticsLog>(dir.empty() ? std::string() : dir + "/analytics.log"));
    setAds(std::make_unique<HouseAdNetwork>());
    // Built after the store, clock and lifecycle because it is given all three; the share sheet
    // below needs the lifecycle too.
    rating_ = std::make_unique<DesktopRatingPrompt>(*store_, *clock_, *lifecycle_);
    shareSheet_ = std::make_unique<DesktopShareSheet>(*lifecycle_);
}

Services& services() { return Runtime::current().services(); }

}  // namespace engine
