// The registry of platform services; game code reaches every outside thing through it.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/ads/HouseAdNetwork.h"
#include "engine/ads/InterstitialAdClient.h"
#include "engine/ads/VideoAdClient.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/clock/Clock.h"
#include "engine/services/DesktopOptions.h"
#include "engine/device/DeviceService.h"
#include "engine/http/HttpClient.h"
#include "engine/store/KeyValueStore.h"
#include "engine/lifecycle/Lifecycle.h"
#include "engine/notifications/NotificationService.h"
#include "engine/random/RandomSource.h"
#include "engine/rating/RatingPrompt.h"
#include "engine/share/ShareSheet.h"
#include "engine/sound/SoundSystem.h"
#include "engine/textentry/TextEntry.h"

namespace engine {

// Starts with the test doubles installed (installNull), so there is always
// a service behind every accessor. A setter replaces one service and answers
// a reference to the new one, typed as given:
//     auto& clock = services().setClock(std::make_unique<VirtualClock>());
// Each engine Runtime owns one registry; services() is the current runtime's.
class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Clock& clock() { return *clock_; }
    RandomSource& random() { return *random_; }
    KeyValueStore& store() { return *store_; }
    HttpClient& http() { return *http_; }
    SoundSystem& sound() { return *sound_; }
    Lifecycle& lifecycle() { return *lifecycle_; }
    TextEntry& textEntry() { return *textEntry_; }
    DeviceService& device() { return *device_; }
    NotificationService* notifications() { return notifications_.get(); }
    GameAnalyticsClient* gameAnalytics() { return gameAnalytics_; }
    WebAnalyticsClient* webAnalytics() { return webAnalytics_; }
    VideoAdClient& videoAds() { return *videoAds_; }
    InterstitialAdClient& interstitialAds() { return *interstitialAds_; }
    // The desktop's house ads, which need a layer and a clock from the app; nullptr elsewhere.
    HouseAdNetwork* houseAds() { return houseAds_; }
    RatingPrompt& rating() { return *rating_; }
    ShareSheet& shareSheet() { return *shareSheet_; }

    template <class T> T& setClock(std::unique_ptr<T> s) { return put(clock_, std::move(s)); }
    template <class T> T& setRandom(std::unique_ptr<T> s) { return put(random_, std::move(s)); }
    template <class T> T& setStore(std::unique_ptr<T> s) { return put(store_, std::move(s)); }
    template <class T> T& setHttp(std::unique_ptr<T> s) { return put(http_, std::move(s)); }
    template <class T> T& setSound(std::unique_ptr<T> s) { return put(sound_, std::move(s)); }
    template <class T> T& setLifecycle(std::unique_ptr<T> s) { return put(lifecycle_, std::move(s)); }
    template <class T> T& setTextEntry(std::unique_ptr<T> s) { return put(textEntry_, std::move(s)); }
    template <class T> T& setDevice(std::unique_ptr<T> s) { return put(device_, std::move(s)); }
    template <class T> T& setNotifications(std::unique_ptr<T> s) { return put(notifications_, std::move(s)); }
    template <class T> T& setRating(std::unique_ptr<T> s) { return put(rating_, std::move(s)); }
    template <class T> T& setShareSheet(std::unique_ptr<T> s) { return put(shareSheet_, std::move(s)); }
    // One ad network, or one object serving both (the house ads do).
    template <class T> T& setVideoAds(std::unique_ptr<T> s) {
        T& ref = *s;
        videoAdsHolder_ = std::shared_ptr<T>(std::move(s));
        videoAds_ = &ref;
        noteHouseAds<T>(ref);
        return ref;
    }
    template <class T> T& setInterstitialAds(std::unique_ptr<T> s) {
        T& ref = *s;
        interstitialAdsHolder_ = std::shared_ptr<T>(std::move(s));
        interstitialAds_ = &ref;
        noteHouseAds<T>(ref);
        return ref;
    }
    template <class T> T& setAds(std::unique_ptr<T> s) {
        T& ref = *s;
        std::shared_ptr<T> both(std::move(s));
        videoAdsHolder_ = both;
        interstitialAdsHolder_ = both;
        videoAds_ = &ref;
        interstitialAds_ = &ref;
        noteHouseAds<T>(ref);
        return ref;
    }
    // One object may serve both analytics back ends (the desktop log and the
    // recording double do); the registry owns it and hands out both faces.
    template <class T> T& setAnalytics(std::unique_ptr<T> s) {
        T& ref = *s;
        gameAnalytics_ = &ref;
        webAnalytics_ = &ref;
        analytics_ = std::move(s);
        return ref;
    }

    // The doubles on the current registry: VirtualClock, SeededRandom(1), MemoryStore,
    // a null HTTP client and sound system, NullLifecycle, NullTextEntry, an
    // emulated 1920 x 1080 Android device, FakeVideoAds, FakeInterstitialAds,
    // FakeRatingPrompt and RecordingShareSheet. No disk, network or sound card.
    static void installNull();
    // The real services on this desktop, on the current registry. Another running
    // copy holding the data directory ends this process (DesktopStore::openOrExit).
    static void installDesktop(const DesktopOptions& options = {});

private:
    void installNullHere();
    void installDesktopHere(const DesktopOptions& options);

    template <class T> void noteHouseAds(T& ref) {
        if constexpr (std::is_base_of_v<HouseAdNetwork, T>) houseAds_ = &ref;
        else houseAds_ = nullptr;
    }

    template <class Base, class T> static T& put(std::unique_ptr<Base>& slot, std::unique_ptr<T> s) {
        T& ref = *s;
        slot = std::move(s);
        return ref;
    }

    // Destroyed in reverse: HTTP and sound go first, while the rest still exist.
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<TextEntry> textEntry_;
    std::unique_ptr<DeviceService> device_;
    std::unique_ptr<NotificationService> notifications_;
    // Hold references to the store, clock and lifecycle above, so they go first.
    std::unique_ptr<RatingPrompt> rating_;
    std::unique_ptr<ShareSheet> shareSheet_;
    std::shared_ptr<void> videoAdsHolder_;
    std::shared_ptr<void> interstitialAdsHolder_;
    VideoAdClient* videoAds_ = nullptr;
    InterstitialAdClient* interstitialAds_ = nullptr;
    HouseAdNetwork* houseAds_ = nullptr;
    std::shared_ptr<void> analytics_;
    GameAnalyticsClient* gameAnalytics_ = nullptr;
    WebAnalyticsClient* webAnalytics_ = nullptr;
    std::unique_ptr<SoundSystem> sound_;
    std::unique_ptr<HttpClient> http_;
};

// The current runtime's registry (engine::Runtime); stops the program when no runtime is installed.
Services& services();

}  // namespace engine
