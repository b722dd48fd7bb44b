// The service registry and its two standard set-ups.
#include "engine/services/Services.h"

#include "engine/services/AnalyticsLog.h"
#include "engine/services/DesktopNotifications.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/services/RecordingNotifications.h"

#include "engine/core/Log.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/EmulatedDevice.h"
#include "engine/services/FileStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/services/NullHttpClient.h"
#include "engine/services/NullLifecycle.h"
#include "engine/services/NullSoundSystem.h"
#include "engine/services/NullTextEntry.h"
#include "engine/services/SdlDevice.h"
#include "engine/services/SdlLifecycle.h"
#include "engine/services/SdlMixerSoundSystem.h"
#include "engine/services/SdlTextEntry.h"
#include "engine/services/SeededRandom.h"
#include "engine/services/SystemClock.h"
#include "engine/services/VirtualClock.h"

namespace engine {

Services::Services() { installNullHere(); }

Services::~Services() {
    // HTTP workers and audio callbacks stop before anything they might report to.
    http_.reset();
    sound_.reset();
}

void Services::installNull() { services().installNullHere(); }

void Services::installDesktop(const DesktopOptions& options) { services().installDesktopHere(options); }

void Services::installNullHere() {
    http_.reset();
    sound_.reset();
    clock_ = std::make_unique<VirtualClock>();
    random_ = std::make_unique<SeededRandom>(1);
    store_ = std::make_unique<MemoryStore>();
    lifecycle_ = std::make_unique<NullLifecycle>();
    textEntry_ = std::make_unique<NullTextEntry>();
    device_ = std::make_unique<EmulatedDevice>(*DeviceProfile::find("android-1920x1080"));
    sound_ = std::make_unique<NullSoundSystem>();
    http_ = std::make_unique<NullHttpClient>();
    notifications_ = std::make_unique<RecordingNotifications>();
    setAnalytics(std::make_unique<RecordingAnalytics>());
}

void Services::installDesktopHere(const DesktopOptions& options) {
    http_.reset();
    sound_.reset();
    clock_ = std::make_unique<SystemClock>();
    random_ = std::make_unique<SeededRandom>(options.randomSeed != 0 ? options.randomSeed : SeededRandom::entropySeed());
    std::string dir = options.dataDirectory.empty() ? FileStore::defaultDirectory() : options.dataDirectory;
    store_ = std::make_unique<FileStore>(dir);
    lifecycle_ = std::make_unique<SdlLifecycle>();
    textEntry_ = std::make_unique<SdlTextEntry>();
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
    notifications_ = std::make_unique<DesktopNotifications>(
        *store_, *clock_, [system](std::function<void(bool)> answer) {
            if (!system->supportsMessageBox()) return answer(false);
            system->messageBox("Quiblo", "May Quiblo remind you once a day to keep your streak going?",
                               {"Not now", "Allow"}, [answer](int chosen) { answer(chosen == 1); });
        });
    setAnalytics(std::make_unique<AnalyticsLog>(dir.empty() ? std::string() : dir + "/analytics.log"));
}

Services& services() {
    static Services instance;
    return instance;
}

}  // namespace engine
