// The desktop sound system: our streaming mixer, played through SDL_mixer's audio device.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/sound/Mixer.h"
#include "engine/sound/SoundSystemBase.h"

namespace engine {

struct SoundOptions {
    // False: no device is opened and the caller pumps mixer().mix() itself (tests
    // that look at the samples). True: the audio device plays; if none can be
    // opened the system still keeps its books but plays nothing.
    bool openDevice = true;
    int sampleRate = 44100;
};

// SDL_mixer's music channel plays one track at a time, which cannot cross-fade;
// so the device's stream is filled by our own Mixer, in which every playing
// sound is a MixerVoice streaming its Ogg Vorbis file. load() only checks that
// a file decodes and learns its length: nothing is decoded until it plays.
class SdlMixerSoundSystem final : public SoundSystemBase {
public:
    explicit SdlMixerSoundSystem(SoundOptions options = {});
    ~SdlMixerSoundSystem() override;
    SdlMixerSoundSystem(const SdlMixerSoundSystem&) = delete;
    SdlMixerSoundSystem& operator=(const SdlMixerSoundSystem&) = delete;

    bool load(const std::string& name, const std::string& path) override;

    bool deviceOpen() const { return deviceOpen_; }
    Mixer& mixer() { return *mixer_; }

protected:
    bool startVoice(SoundHandle handle, const Sound& sound, bool loop, float volume) override;
    void voiceVolume(SoundHandle handle, float volume) override;
    void voicePaused(SoundHandle handle, bool paused) override;
    void voiceStopped(SoundHandle handle) override;
    bool voiceEnded(SoundHandle handle) const override;

private:
    std::unique_ptr<Mixer> mixer_;
    bool deviceOpen_ = false;
    bool mixing_ = false;  // someone drains the mixer: the device or the test
    std::unordered_map<SoundHandle, std::shared_ptr<MixerVoice>> voices_;
};

}  // namespace engine
