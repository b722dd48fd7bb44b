// The frame thread's cost of starting a track, and the audio callback's time while the game's tracks play and cross-fade.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/sound/SdlMixerSoundSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> kTracks = {"Menu",           "quiblo-christmas", "1C-gray-full_01",
                                          "2B-blue-full_01", "3-orange-full_01", "4-aqua-full_01"};

bool loadTracks(engine::SdlMixerSoundSystem& sound, benchmark::State& state) {
    for (const std::string& name : kTracks) {
        if (!sound.load(name, std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/mp3-tracks/" + name + ".ogg")) {
            state.SkipWithError("the generated tracks are missing; build quiblo_music");
            return false;
        }
    }
    return true;
}

void reportSpread(benchmark::State& state, std::vector<double> micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

// What the frame thread pays for play(): the voice is handed to the worker,
// which opens and decodes the file on its own thread.
void BM_PlayOnFrameThread(benchmark::State& state) {
    engine::SdlMixerSoundSystem sound(engine::SoundOptions{.openDevice = false});
    if (!loadTracks(sound, state)) return;
    std::vector<float> block(2 * 1024);
    std::vector<double> micros;
    int64_t now = 0;
    size_t next = 0;
    for (auto _ : state) {
        const std::string& name = kTracks[next++ % kTracks.size()];
        const auto start = Clock::now();
        const engine::SoundHandle h = sound.play(name, "currGroupBG", true, 0.75f);
        const auto end = Clock::now();
        const double us = std::chrono::duration<double, std::micro>(end - start).count();
        micros.push_back(us);
        state.SetIterationTime(us / 1e6);
        // Untimed: what the other threads and later frames do with it.
        sound.drainDecoder();
        sound.mixer().mix(block.data(), 1024);
        sound.stop(h);
        sound.mixer().mix(block.data(), 1024);
        sound.drainDecoder();
        sound.update(now += 16);
    }
    reportSpread(state, std::move(micros));
}
BENCHMARK(BM_PlayOnFrameThread)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

// The audio callback (1024 frames at 44.1 kHz, 23.2 ms of sound) run at twice
// the device's pace, with `voices` of the game's tracks looping and, every 40
// callbacks, one track cross-faded into another as a new group starts (15 is
// the most that leaves room for the incoming track under the 16-voice limit).
void BM_AudioCallback(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    engine::SdlMixerSoundSystem sound(engine::SoundOptions{.openDevice = false});
    if (!loadTracks(sound, state)) return;
    std::vector<engine::SoundHandle> playing;
    for (int i = 0; i < voices; ++i) playing.push_back(sound.play(kTracks[i % kTracks.size()], "g", true, 0.5f));
    sound.drainDecoder();
    std::vector<float> block(2 * 1024);
    std::vector<double> micros;
    const auto period = std::chrono::microseconds(11'610);
    auto deadline = Clock::now();
    int64_t now = 0;
    int callbacks = 0;
    int starved = 0;
    for (auto _ : state) {
        if (++callbacks % 40 == 0) {
            sound.fadeOutAndStop(playing.front(), 500);
            playing.erase(playing.begin());
            playing.push_back(sound.play(kTracks[callbacks / 40 % kTracks.size()], "g", true, 0.5f));
        }
        for (engine::SoundHandle h : playing)
            if (sound.isPlaying(h) && sound.bufferedFrames(h) < 1024 && callbacks % 40 != 0) ++starved;
        const auto start = Clock::now();
        sound.mixer().mix(block.data(), 1024);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        micros.push_back(us);
        state.SetIterationTime(us / 1e6);
        sound.update(now += 23);
        deadline += period;
        std::this_thread::sleep_until(deadline);  // the device's pace: the worker decodes meanwhile
    }
    state.counters["starved_blocks"] = starved;
    reportSpread(state, std::move(micros));
}
BENCHMARK(BM_AudioCallback)->Arg(1)->Arg(2)->Arg(4)->Arg(15)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
