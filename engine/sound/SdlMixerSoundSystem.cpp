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

SdlMixerSoundSystem::SdlMixerSoundSystem(SoundOptions options) {
    const auto startMixing = [&] {
        worker_ = std::make_unique<DecodeWorker>();
        mixer_ = std::make_unique<Mixer>(options.sampleRate, worker_.get());
        mixing_ = true;
    };
    if (!options.openDevice) {
        startMixing();
        return;
    }
    // Without a device nothing is decoded, so no worker is started.
    mixer_ = std::make_unique<Mixer>(options.sampleRate);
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
    startMixing();
    Mix_HookMusic(&fillStream, mixer_.get());
    deviceOpen_ = true;
}

SdlMixerSoundSystem::~SdlMixerSoundSystem() {
    if (deviceOpen_) {
        // After these the audio thread no longer touches the mixer.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The worker closes what it holds; then nothing but this thread touches a voice.
    worker_.reset();
}

bool SdlMixerSoundSystem::load(const std::string& name, const std::string& path) {
    SoundFileInfo info;
    std::string error;
    if (!OggStream::probe(path, &info, &error)) {
        removeSound(name);
        reportOnce(name, "sound: \"" + name + "\" not loaded: " + path + " " + error);
        return false;
    }
    addSound(name, {path, info.durationMillis});
    return true;
}

void SdlMixerSoundSystem::update(int64_t millisSinceStart) {
    SoundSystemBase::update(millisSinceStart);  // ends voices the mixer finished or could not open
    freeReleased();
    std::erase_if(waitingForSlot_, [this](MixerVoice* voice) { return mixer_->add(voice); });
}

void SdlMixerSoundSystem::freeReleased() {
    std::erase_if(retired_, [](const auto& voice) { return voice->released(); });
}

void SdlMixerSoundSystem::drainDecoder() {
    if (worker_) worker_->drain();
}

void SdlMixerSoundSystem::holdDecoder(bool held) {
    if (worker_) worker_->hold(held);
}

int SdlMixerSoundSystem::bufferedFrames(SoundHandle handle) const {
    auto it = voices_.find(handle);
    return it == voices_.end() ? 0 : it->second->bufferedFrames();
}

bool SdlMixerSoundSystem::startVoice(SoundHandle handle, const Sound& sound, bool loop, float volume) {
    if (!mixing_) return true;  // no device: the books are kept, nothing sounds
    auto voice = std::make_unique<MixerVoice>(sound.path, mixer_->sampleRate(), loop, volume);
    // Every slot may still hold sounds the audio thread has not yet ramped out;
    // the new one then joins the mix at a later update(), as if its file were slow.
    if (!mixer_->add(voice.get())) waitingForSlot_.push_back(voice.get());
    worker_->open(voice.get());  // the file is opened and decoded off this thread
    voices_.emplace(handle, std::move(voice));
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
    std::unique_ptr<MixerVoice> voice = std::move(it->second);
    voices_.erase(it);
    // The file changed or vanished since it was loaded.
    if (voice->failed()) reportOnce(voice->path(), "sound: " + voice->path() + " " + voice->error());
    voice->requestStop();
    // One that never reached the mixer is not held by the audio thread.
    if (std::erase(waitingForSlot_, voice.get())) voice->releaseFromAudio();
    worker_->retire(voice.get());
    retired_.push_back(std::move(voice));
}

bool SdlMixerSoundSystem::voiceEnded(SoundHandle handle) const {
    auto it = voices_.find(handle);
    return it != voices_.end() && it->second->ended();
}

}  // namespace engine
