// The desktop sound system: our streaming mixer, played through SDL_mixer's audio device.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/sound/DecodeWorker.h"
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
// sound is a MixerVoice. load() only checks that a file decodes and learns its
// length: nothing is decoded until it plays.
//
// Three threads share the work. The frame thread keeps the books and returns
// from play() at once; the decode worker opens the file and decodes ahead into
// the voice's ring, and the sound is heard from its first decoded buffer on;
// the audio thread mixes from the rings. Ended voices are freed on the frame
// thread, in update(). A file that no longer opens is logged there and the
// sound stops playing.
class SdlMixerSoundSystem final : public SoundSystemBase {
public:
    explicit SdlMixerSoundSystem(SoundOptions options = {});
    ~SdlMixerSoundSystem() override;
    SdlMixerSoundSystem(const SdlMixerSoundSystem&) = delete;
    SdlMixerSoundSystem& operator=(const SdlMixerSoundSystem&) = delete;

    bool load(const std::string& name, const std::string& path) override;
    void update(int64_t millisSinceStart) override;

    bool deviceOpen() const { return deviceOpen_; }
    Mixer& mixer() { return *mixer_; }

    // Waits until the decode worker has opened every sound played so far and
    // filled every ring: what a test calls instead of waiting for time to pass.
    void drainDecoder();
    // Stalls the decode worker as a slow disk would (tests).
    void holdDecoder(bool held);
    // Decoded frames of a sound waiting to be mixed; 0 for no such sound.
    int bufferedFrames(SoundHandle handle) const;
    // Voices stopped or ended but not yet freed (waiting for the worker or the audio thread).
    int retiringVoices() const { return static_cast<int>(retired_.size()); }

protected:
    bool startVoice(SoundHandle handle, const Sound& sound, bool loop, float volume) override;
    void voiceVolume(SoundHandle handle, float volume) override;
    void voicePaused(SoundHandle handle, bool paused) override;
    void voiceStopped(SoundHandle handle) override;
    bool voiceEnded(SoundHandle handle) const override;

private:
    void freeReleased();

    // Declared first so it is made before and, with the device, stopped before the voices go.
    std::unique_ptr<DecodeWorker> worker_;
    std::unique_ptr<Mixer> mixer_;
    bool deviceOpen_ = false;
    bool mixing_ = false;  // someone drains the mixer: the device or the test
    std::unordered_map<SoundHandle, std::unique_ptr<MixerVoice>> voices_;
    std::vector<std::unique_ptr<MixerVoice>> retired_;
    std::vector<MixerVoice*> waitingForSlot_;  // playing, but not yet handed to the mixer
};

}  // namespace engine
