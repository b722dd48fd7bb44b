// The rewarded and plain video ad network as the game sees it: readiness by zone, playing, the finish report.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace engine {

// What the network says when a video it played has gone away.
struct VideoAdFinish {
    std::string zone;
    bool rewarded = false;  // a rewarded video (else a plain video ad)
    bool watched = false;   // played to its end; false when cut short or never shown
};

// A network client plays at most one video at a time and reports its end once,
// on the game's thread.
class VideoAdClient {
public:
    virtual ~VideoAdClient() = default;

    static constexpr int kZoneCount = 5;
    using Zones = std::array<std::string, kZoneCount>;
    using FinishListener = std::function<void(const VideoAdFinish&)>;

    virtual bool isSupported() const = 0;
    // The app id is an account setting: implementations never log it.
    virtual void configure(const std::string& version, const std::string& appId, const Zones& zones) = 0;
    virtual bool isRewardedVideoReady(const std::string& zone) const = 0;
    virtual bool isVideoReady(const std::string& zone) const = 0;
    // `showPopup`: the network's own dialogs before and after the video.
    virtual void playRewardedVideo(const std::string& zone, bool showPopup) = 0;
    virtual void playVideo(const std::string& zone) = 0;
    // A video of this network is on screen now (played, and not over yet).
    virtual bool isPlaying() const = 0;

    // One listener; a new one replaces the old.
    void setFinishListener(FinishListener listener) { onFinish_ = std::move(listener); }

protected:
    void reportFinished(const VideoAdFinish& finish) {
        // A copy: the listener may replace itself.
        FinishListener listener = onFinish_;
        if (listener) listener(finish);
    }

private:
    FinishListener onFinish_;
};

}  // namespace engine
