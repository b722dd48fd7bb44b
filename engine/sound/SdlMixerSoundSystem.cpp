// Opening the audio device through SDL_mixer and feeding it from our mixer.
#include "engine/sound/SdlMixerSoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

void SDLCALL fillStream(void* mixer, Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

SdlMixerSoundSystem::SdlMixerSoundSystem(SoundOptions options)
    : mixer_(std::make_unique<Mixer>(options.sampleRate)) {
    if (!options.openDevice) {
        mixing_ = true;
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(std::string("sound: no audio, playing silently: ") + SDL_GetError());
        return;
    }
    // No format changes allowed: SDL converts our float stereo to whatever the device wants.
    if (Mix_OpenAudioDevice(options.sampleRate, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
        log(std::string("sound: the audio device did not open, playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_HookMusic(&fillStream, mixer_.get());
    deviceOpen_ = true;
    mixing_ = true;
}

SdlMixerSoundSystem::~SdlMixerSoundSystem() {
    if (deviceOpen_) {
        // After these the audio thread no longer touches the mixer.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlMixerSoundSystem::load(const std::string& name, const std::string& path) {
    SoundFileInfo info;
    std::string error;
    if (!MixerVoice::probe(path, &info, &error)) {
        removeSound(name);
        reportOnce(name, "sound: \"" + name + "\" not loaded: " + path + " " + error);
        return false;
    }
    addSound(name, {path, info.durationMillis});
    return true;
}

bool SdlMixerSoundSystem::startVoice(SoundHandle handle, const Sound& sound, bool loop, float volume) {
    if (!mixing_) return true;  // no device: the books are kept, nothing sounds
    std::string error;
    auto voice = MixerVoice::open(sound.path, mixer_->sampleRate(), loop, volume, &error);
    if (!voice) {
        // The file changed or vanished since it was loaded.
        log("sound: " + sound.path + " " + error);
        return false;
    }
    voices_[handle] = voice;
    mixer_->add(std::move(voice));
    return true;
}

void SdlMixerSoundSystem::voiceVolume(SoundHandle handle, float volume) {
    if (auto it = voices_.find(handle); it != voices_.end()) it->second->setVolume(volume);
}

void SdlMixerSoundSystem::voicePaused(SoundHandle handle, bool paused) {
    if (auto it = voices_.find(handle); it != voices_.end()) it->second->setPaused(paused);
}

void SdlMixerSoundSystem::voiceStopped(SoundHandle handle) {
    auto it = voices_.find(handle);
    if (it == voices_.end()) return;
    it->second->requestStop();
    voices_.erase(it);
}

bool SdlMixerSoundSystem::voiceEnded(SoundHandle handle) const {
    auto it = voices_.find(handle);
    return it != voices_.end() && it->second->ended();
}

}  // namespace engine
