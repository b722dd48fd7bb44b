// The desktop sound system under the dummy audio driver, and its mixer's samples.
#include "engine/sound/SdlMixerSoundSystem.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/sound/DecodeWorker.h"
#include "engine/sound/MixerVoice.h"
#include "tests/engine/sound/OggWriter.h"

using engine::SdlMixerSoundSystem;
using engine::SoundHandle;
using engine::SoundOptions;

namespace {

// Plays generated tones and checks two views of the sound system: its books (handles, volumes,
// pauses), which move when update() is given a time in milliseconds, and the samples its mixer
// produces block by block. The two clocks are independent, so a test that needs both drives both.
// The input files are written once for the suite. Most tests open no device and pull audio through
// render(), which drains the decoder first so that thread timing does not matter; the later ones
// hold the decoder or mix on a second thread to exercise the hand-over between threads.
class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quiblo-sound-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and dir_ may only be taken from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const std::string a = soundtest::encodeTone({.frequency = 440});
        // A refused encode returns an empty string, so this stops the suite before the tests run
        // on files without sound.
        ASSERT_GT(a.size(), 1000u);
        soundtest::writeFile(path("a.ogg"), a);
        soundtest::writeFile(path("b.ogg"), soundtest::encodeTone({.frequency = 660, .channels = 2}));
        soundtest::writeFile(path("long.ogg"), soundtest::encodeTone({.seconds = 10.0}));
        soundtest::writeFile(path("low-rate.ogg"), soundtest::encodeTone({.frequency = 440, .sampleRate = 22050}));
        // Four seconds cut short: the headers are whole, the last pages are missing.
        const std::string longer = soundtest::encodeTone({.seconds = 4.0});
        soundtest::writeFile(path("cut.ogg"), longer.substr(0, longer.size() * 9 / 10));
        // 200 bytes end before the Vorbis setup header is complete. Unlike cut.ogg, this file
        // cannot set up a decoder and is expected to fail at load.
        soundtest::writeFile(path("cut-header.ogg"), a.substr(0, 200));
        soundtest::writeFile(path("empty.ogg"), "");
        std::string garbage(4096, '\0');
        // A fixed arithmetic pattern gives the same rubbish in each run: index 1 gives 7919 >> 3 =
        // 989, of which the low byte is kept.
        for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919u) >> 3);
        soundtest::writeFile(path("garbage.ogg"), garbage);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
    static std::string path(const std::string& name) { return (dir_ / name).string(); }

    // Mixes `seconds` of output by hand, in device-sized blocks; returns the left
    // channel. Unless `keepUp` is false, the decoder is drained before each block,
    // as if it always kept ahead of the device.
    static std::vector<float> render(SdlMixerSoundSystem& sound, double seconds, bool keepUp = true) {
        const int rate = sound.mixer().sampleRate();
        const int total = static_cast<int>(seconds * rate);
        std::vector<float> left;
        std::vector<float> block(2 * 1024);
        // Whole blocks only, so the result can be a little longer than asked: 0.3 s at 44100 is
        // 13230 frames, which takes 13 blocks or 13312 samples.
        for (int done = 0; done < total; done += 1024) {
            if (keepUp) sound.drainDecoder();
            sound.mixer().mix(block.data(), 1024);
            // The mixer writes interleaved stereo, so the even indices are the left channel.
            for (int i = 0; i < 1024; ++i) left.push_back(block[2 * i]);
        }
        return left;
    }
    // Root mean square of the samples from index `from` on. A start at or past the end gives 0.0
    // instead of a division by zero. For a range that is not empty, exactly 0.0 means complete
    // silence, which is why tests compare with it directly.
    static double rms(const std::vector<float>& s, size_t from = 0) {
        double sum = 0;
        for (size_t i = from; i < s.size(); ++i) sum += double(s[i]) * s[i];
        return s.size() > from ? std::sqrt(sum / double(s.size() - from)) : 0.0;
    }

    // Static because the suite's set-up and tear-down run without a fixture object, and path()
    // needs it in both the set-up and the tests.
    static inline std::filesystem::path dir_;
};

TEST_F(SoundFiles, TwoTracksCrossFadingReportTheVolumesTheFadesSet) {
    SdlMixerSoundSystem sound;  // the real device, which is the dummy driver here
    EXPECT_TRUE(sound.deviceOpen());
    ASSERT_TRUE(sound.load("1C-gray-full_01", path("a.ogg")));
    ASSERT_TRUE(sound.load("2B-blue-full_01", path("b.ogg")));
    // The fades below start from this time, so the test also shows that they do not rely on a
    // clock that begins at zero.
    sound.update(10'000);
    const SoundHandle outgoing = sound.play("1C-gray-full_01", "currGroupBG", true, 1.0f);
    const SoundHandle incoming = sound.play("2B-blue-full_01", "currGroupBG", true, 0.0f);
    ASSERT_NE(outgoing, 0u);
    ASSERT_NE(incoming, 0u);
    sound.fadeOutAndStop(outgoing, 1000);
    sound.fadeTo(incoming, 0.75f, 1000);

    struct Step {
        int64_t at;
        float outgoing;
        float incoming;
        bool outgoingPlays;
    };
    // Both fades are linear over 1000 ms. At 250 the outgoing track is at 1 - 0.25 = 0.75 and the
    // incoming one at 0.75 * 0.25 = 0.1875. At 1000 the first is stopped and its handle reads
    // volume 0, while the second keeps its target; the step at 5000 shows that nothing drifts
    // afterwards.
    const Step steps[] = {
        {0, 1.0f, 0.0f, true},        {250, 0.75f, 0.1875f, true}, {500, 0.5f, 0.375f, true},
        {999, 0.001f, 0.74925f, true}, {1000, 0.0f, 0.75f, false}, {5000, 0.0f, 0.75f, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        sound.update(10'000 + s.at);
        EXPECT_NEAR(sound.volumeOf(outgoing), s.outgoing, 1e-4);
        EXPECT_NEAR(sound.volumeOf(incoming), s.incoming, 1e-4);
        EXPECT_EQ(sound.isPlaying(outgoing), s.outgoingPlays);
        EXPECT_TRUE(sound.isPlaying(incoming));
    }
    EXPECT_EQ(sound.playingIn("currGroupBG"), std::vector<SoundHandle>{incoming});
}

TEST_F(SoundFiles, TwoTracksSoundAtOnceAtTheirVolumes) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("a", path("a.ogg")));
    ASSERT_TRUE(sound.load("b", path("b.ogg")));
    EXPECT_EQ(sound.mixer().activeVoices(), 0) << "loading must not decode";

    const SoundHandle a = sound.play("a", "g", true, 1.0f);
    // Leaving out the first 2048 samples, two blocks, keeps any change of level at the start out
    // of the measurement.
    const double one = rms(render(sound, 0.3), 2048);
    // The rms of a sine is its amplitude over the square root of 2, here about 0.354.
    EXPECT_NEAR(one, 0.5 / std::sqrt(2.0), 0.04);  // a sine of amplitude 0.5

    const SoundHandle b = sound.play("b", "g", true, 1.0f);
    const double two = rms(render(sound, 0.3), 2048);
    // Each tone contributes a power of 0.354 squared, or 0.125; the sum is 0.25 and its root 0.5.
    // Tones of the same frequency would add by phase instead, which is why b.ogg has another
    // pitch.
    EXPECT_NEAR(two, 0.5, 0.05);  // two unrelated sines: the powers add
    EXPECT_EQ(sound.mixer().activeVoices(), 2);

    sound.stop(b);
    // A fade of length 0 sets the volume without needing an update(). Half of amplitude 0.5 is
    // 0.25, so the rms falls to about 0.177.
    sound.fadeTo(a, 0.5f, 0);
    const double half = rms(render(sound, 0.3), 2048);
    EXPECT_NEAR(half, 0.25 / std::sqrt(2.0), 0.03);
    EXPECT_EQ(sound.mixer().activeVoices(), 1) << "a stopped voice is released";

    sound.stop(a);
    // The stopped voice still has to ramp out, so these blocks are thrown away and only the next
    // ones must be silent.
    render(sound, 0.05);
    EXPECT_EQ(sound.mixer().activeVoices(), 0);
    EXPECT_EQ(rms(render(sound, 0.05)), 0.0);
}

TEST_F(SoundFiles, PausingAGroupHoldsItsSoundAndItsFadesUntilResumed) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("Menu", path("a.ogg")));
    ASSERT_TRUE(sound.load("quiblo-christmas", path("b.ogg")));
    sound.update(0);
    const SoundHandle menu = sound.play("Menu", "menu", true, 1.0f);
    const SoundHandle puzzle = sound.play("quiblo-christmas", "menu", true, 0.75f);
    const SoundHandle layer = sound.play("Menu", "currGroupBG", true, 1.0f);
    // The fade runs 500 ms before the pause and has 500 ms left. The time from 500 to 1500 does
    // not count, so it ends at 2000, 500 ms after the resume.
    sound.fadeTo(menu, 0.0f, 1000);
    sound.update(500);
    EXPECT_NEAR(sound.volumeOf(menu), 0.5f, 1e-4);

    sound.pause("menu");
    EXPECT_TRUE(sound.isPaused(menu));
    EXPECT_TRUE(sound.isPaused(puzzle));
    EXPECT_FALSE(sound.isPaused(layer));
    EXPECT_TRUE(sound.isPlaying(menu)) << "paused is still playing";
    sound.update(1500);
    EXPECT_NEAR(sound.volumeOf(menu), 0.5f, 1e-4) << "a paused sound's fade waits";

    // This layer is in another group and still sounding, so it would spoil the silence check on
    // the paused group.
    sound.stop(layer);
    render(sound, 0.05);  // the pause ramps down over one block
    EXPECT_EQ(rms(render(sound, 0.1)), 0.0) << "the paused group is silent";

    sound.resume("menu");
    EXPECT_FALSE(sound.isPaused(menu));
    EXPECT_GT(rms(render(sound, 0.1)), 0.1) << "resumed sound is heard again";
    sound.update(2000);
    EXPECT_NEAR(sound.volumeOf(menu), 0.0f, 1e-4) << "the fade went on after resuming";
    EXPECT_NEAR(sound.volumeOf(puzzle), 0.75f, 1e-4);
}

TEST_F(SoundFiles, AMissingOrBrokenTrackIsLoggedOnceAndPlaysNothing) {
    const char* files[] = {"missing.ogg", "garbage.ogg", "empty.ogg", "cut-header.ogg"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // A new sound system for each file, so that what was logged or remembered for one cannot
        // hide a line for the next.
        SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
        ASSERT_TRUE(sound.load("good", path("a.ogg")));
        const SoundHandle good = sound.play("good", "g", true, 1.0f);
        // Capture starts after the good track is loaded and playing, so the single expected line
        // belongs to the failed load, and the two plays after it must add none.
        engine::LogCapture log;
        EXPECT_FALSE(sound.load("track", path(file)));
        EXPECT_FALSE(sound.has("track"));
        EXPECT_EQ(sound.play("track", "g", true, 1.0f), 0u);
        EXPECT_EQ(sound.play("track", "g", false, 1.0f), 0u);
        EXPECT_EQ(log.lineCount(), 1) << log.text();
        EXPECT_TRUE(log.contains("track")) << log.text();
        EXPECT_TRUE(sound.isPlaying(good)) << "other music goes on";
        // Only the good sound is in the group: a refused play leaves no entry behind.
        EXPECT_EQ(sound.playingIn("g").size(), 1u);
        EXPECT_GT(rms(render(sound, 0.1), 2048), 0.1);
    }
}

TEST_F(SoundFiles, ANameNeverLoadedPlaysNothingAndIsLoggedOnce) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    engine::LogCapture log;
    EXPECT_EQ(sound.play("8B-red-full_01", "currGroupBG", true, 1.0f), 0u);
    // The second request for the same name must be refused as quietly as it is refused: still 0,
    // but without another line.
    EXPECT_EQ(sound.play("8B-red-full_01", "currGroupBG", true, 1.0f), 0u);
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    sound.fadeTo(0, 1.0f, 100);  // operations on "no sound" do nothing
    // The explicit type picks the overload that takes a handle, not the one that takes a group
    // name.
    sound.pause(SoundHandle{0});
    sound.stop(SoundHandle{0});
    EXPECT_EQ(sound.volumeOf(0), 0.0f);
    EXPECT_FALSE(sound.isPlaying(0));
}

TEST_F(SoundFiles, ATrackCutShortPlaysWhatItHasAndEnds) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("cut", path("cut.ogg")));
    sound.update(0);
    const SoundHandle once = sound.play("cut", "g", false, 1.0f);
    const SoundHandle looped = sound.play("cut", "g", true, 1.0f);
    // Nine tenths of the bytes hold roughly 3.6 s, so four seconds of output run past the end of
    // the single pass and into the loop's next round.
    const auto samples = render(sound, 4.0);
    EXPECT_GT(rms(samples, 0), 0.1);
    EXPECT_EQ(sound.mixer().activeVoices(), 1) << "the single pass ended, the loop goes on";
    // The mixer has already dropped the single pass, but the books are read only after update()
    // has moved their time on as well.
    sound.update(4000);
    EXPECT_FALSE(sound.isPlaying(once));
    EXPECT_TRUE(sound.isPlaying(looped));
}

TEST_F(SoundFiles, ASoundPlayedOnceEndsAfterItsLengthAndALoopGoesOn) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("a", path("a.ogg")));
    sound.update(0);
    const SoundHandle once = sound.play("a", "g", false, 1.0f);
    const SoundHandle loop = sound.play("a", "g", true, 1.0f);
    // The track lasts 1000 ms, and 990 and 1010 sit on either side of its end. Nothing is rendered
    // here, so the end comes from the books alone.
    sound.update(990);
    EXPECT_TRUE(sound.isPlaying(once));
    sound.update(1010);
    EXPECT_FALSE(sound.isPlaying(once));
    EXPECT_TRUE(sound.isPlaying(loop));

    // The samples agree: the loop is still heard after the first second.
    sound.stop(loop);
    // A fresh handle starts at the beginning of the file, so sample positions below can be read as
    // track time.
    const SoundHandle again = sound.play("a", "g", true, 1.0f);
    const auto samples = render(sound, 1.6);
    // Index 48510 is 1.1 s in, so only sound from the loop's second round is measured.
    EXPECT_GT(rms(samples, 44100 + 4410), 0.3);
    EXPECT_TRUE(sound.isPlaying(again));
}

TEST_F(SoundFiles, AFileAtAnotherSampleRateKeepsItsPitch) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("low", path("low-rate.ogg")));
    sound.play("low", "g", true, 1.0f);
    const auto s = render(sound, 0.6);
    int crossings = 0;
    // Adds one for each change of sign between neighbouring samples, over half a second that
    // begins after the first tenth. If the 22050 Hz file were played sample for sample at 44100,
    // the pitch would double and the count would be near 880.
    for (size_t i = 4410 + 1; i < 4410 + 22050; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings, 440, 6);  // 440 Hz over half a second crosses zero 440 times
}

TEST_F(SoundFiles, NoMoreThanSixteenSoundsPlayAtOnce) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("a", path("a.ogg")));
    for (int i = 0; i < engine::SoundSystemBase::kMaxVoices; ++i) ASSERT_NE(sound.play("a", "g", true, 0.1f), 0u);
    // Made after the loop, so only the refused play can account for the line.
    engine::LogCapture log;
    EXPECT_EQ(sound.play("a", "g", true, 0.1f), 0u);
    EXPECT_EQ(log.lineCount(), 1);
    // Stopping the group makes room at once in the count of playing sounds; the next play succeeds
    // although no block has been mixed in between.
    sound.stop("g");
    EXPECT_NE(sound.play("a", "g", true, 0.1f), 0u);
}

TEST_F(SoundFiles, WithoutAnAudioDeviceItSaysSoOnceAndStillKeepsItsBooks) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned; after that, `previous`
    // only tells whether the variable was set at all.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        engine::LogCapture log;
        // Built inside the block so that it meets the bad driver name and is destroyed before the
        // environment is put back.
        SdlMixerSoundSystem sound;
        EXPECT_FALSE(sound.deviceOpen());
        EXPECT_EQ(log.lineCount(), 1) << log.text();
        ASSERT_TRUE(sound.load("Menu", path("a.ogg")));
        sound.update(0);
        const SoundHandle menu = sound.play("Menu", "menu", true, 0.75f);
        ASSERT_NE(menu, 0u);
        sound.fadeTo(menu, 0.0f, 1000);
        sound.update(500);
        // The books work without a device: halfway through the fade, 0.75 has come down to 0.375.
        EXPECT_NEAR(sound.volumeOf(menu), 0.375f, 1e-4);
        EXPECT_EQ(sound.mixer().activeVoices(), 0) << "nothing is decoded for no one";
    }
    if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

// The tracks the music generator makes for the game load, stream and cross-fade.
TEST_F(SoundFiles, TheGamesGeneratedTracksLoadAndPlayTogether) {
    const std::filesystem::path tracks = std::filesystem::path(QUIBLO_RUNTIME_DIR) / "mobile-assets" / "mp3-tracks";
    ASSERT_TRUE(std::filesystem::is_directory(tracks)) << "no generated tracks in " << tracks;
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tracks)) {
        // The file name without its extension becomes the track name, and other files in the
        // directory are passed over.
        if (entry.path().extension() != ".ogg") continue;
        const std::string name = entry.path().stem().string();
        EXPECT_TRUE(sound.load(name, entry.path().string())) << name;
        names.push_back(name);
    }
    ASSERT_GE(names.size(), 2u);
    // Directory order is unspecified, so sorting makes the test pick the same two tracks in each
    // run.
    std::sort(names.begin(), names.end());
    sound.update(0);
    const SoundHandle first = sound.play(names[0], "currGroupBG", true, 1.0f);
    const SoundHandle second = sound.play(names[1], "currGroupBG", true, 0.0f);
    sound.fadeOutAndStop(first, 1000);
    sound.fadeTo(second, 1.0f, 1000);
    for (int ms = 100; ms <= 1000; ms += 100) {
        sound.update(ms);
        // One fade falls from 1 to 0 while the other rises from 0 to 1 over the same time, so the
        // sum stays 1: at 300 ms it is 0.7 + 0.3. At 1000 the stopped track adds 0.
        EXPECT_NEAR(sound.volumeOf(first) + sound.volumeOf(second), 1.0f, 1e-4);
        // Mixes as much sound as the 100 ms the books just moved, keeping the two clocks roughly
        // in step.
        render(sound, 0.1);
    }
    EXPECT_FALSE(sound.isPlaying(first));
    EXPECT_GT(rms(render(sound, 0.5)), 0.001) << "the incoming track is heard";
}

// The decode worker: play() never waits for it, and the audio callback never does either.
TEST_F(SoundFiles, PlayReturnsAtOnceAndTheSoundStartsWithItsFirstDecodedBuffer) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("a", path("a.ogg")));
    sound.holdDecoder(true);  // a disk so slow the file is not even open yet
    const SoundHandle a = sound.play("a", "g", true, 1.0f);
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(sound.isPlaying(a));
    EXPECT_EQ(sound.bufferedFrames(a), 0);
    // keepUp is false here so that render() does not drain the decoder between blocks while it is
    // held.
    EXPECT_EQ(rms(render(sound, 0.1, false)), 0.0) << "nothing to hear before the first buffer";
    EXPECT_EQ(sound.mixer().activeVoices(), 1) << "the waiting voice keeps its place";

    sound.holdDecoder(false);
    // Waiting for the worker makes the buffer check that follows independent of thread timing.
    sound.drainDecoder();
    EXPECT_GT(sound.bufferedFrames(a), 0);
    EXPECT_NEAR(rms(render(sound, 0.3), 2048), 0.5 / std::sqrt(2.0), 0.04);
}

TEST_F(SoundFiles, WhenTheDecoderFallsBehindTheMixerPlaysSilenceAndCatchesUp) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("a", path("a.ogg")));
    sound.update(0);
    const SoundHandle a = sound.play("a", "g", true, 1.0f);
    sound.drainDecoder();
    const int ahead = sound.bufferedFrames(a);
    // The worker decodes in chunks, so it may leave a gap of up to one chunk that is too small to
    // fill.
    EXPECT_GE(ahead, engine::MixerVoice::kRingFrames - engine::DecodeWorker::kChunkFrames);

    sound.holdDecoder(true);
    const auto samples = render(sound, 1.0, false);  // returns: the mixer never waits
    // File and mixer both run at 44100, so one buffered frame gives one output sample, and index
    // `ahead` is the exact point where the buffer runs dry. The first 2048 samples are left out as
    // elsewhere.
    EXPECT_GT(rms(std::vector<float>(samples.begin() + 2048, samples.begin() + ahead)), 0.3) << "what was decoded is heard";
    EXPECT_EQ(rms(std::vector<float>(samples.begin() + ahead, samples.end())), 0.0) << "then silence, no stale samples";
    EXPECT_EQ(sound.bufferedFrames(a), 0);
    sound.update(1000);
    EXPECT_TRUE(sound.isPlaying(a)) << "running dry is not the end";

    sound.holdDecoder(false);
    // This render() drains the decoder again before each block, so the same handle is heard
    // without being restarted.
    EXPECT_GT(rms(render(sound, 0.3), 2048), 0.3);
}

TEST_F(SoundFiles, OnlyARingOfDecodedSoundIsHeldWhateverTheTracksLength) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("long", path("long.ogg")));  // 441000 frames
    const SoundHandle h = sound.play("long", "g", false, 1.0f);
    // Three of the track's ten seconds are used, so the end of the file never comes near. There
    // the lower bound would no longer hold, because the worker would have nothing left to fill the
    // ring with.
    for (int second = 0; second < 3; ++second) {
        SCOPED_TRACE(second);
        sound.drainDecoder();
        EXPECT_LE(sound.bufferedFrames(h), engine::MixerVoice::kRingFrames);
        EXPECT_GE(sound.bufferedFrames(h), engine::MixerVoice::kRingFrames - engine::DecodeWorker::kChunkFrames);
        render(sound, 1.0);
    }
}

TEST_F(SoundFiles, EndedAndStoppedVoicesAreFreedOnTheFrameThreadOnceBothOtherThreadsLetGo) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("a", path("a.ogg")));
    sound.update(0);
    const SoundHandle stopped = sound.play("a", "g", true, 1.0f);
    render(sound, 0.1);
    sound.stop(stopped);
    // A stopped voice leaves the playing sounds at once but is counted as retiring while the mixer
    // or the worker may still use it.
    EXPECT_EQ(sound.retiringVoices(), 1);
    sound.update(100);
    EXPECT_EQ(sound.retiringVoices(), 1) << "the audio side still holds it";
    // Both sides must let go before the voice can be freed: the drain gives the worker its turn,
    // the blocks below give the mixer its own.
    sound.drainDecoder();
    render(sound, 0.05);  // the audio side ramps it out and lets go
    EXPECT_EQ(sound.retiringVoices(), 1) << "freed by update(), never by the mixer";
    sound.update(150);
    EXPECT_EQ(sound.retiringVoices(), 0);

    // Stopped before the worker even opened it.
    sound.holdDecoder(true);
    const SoundHandle early = sound.play("a", "g", true, 1.0f);
    sound.stop(early);
    sound.holdDecoder(false);
    // Only after the hold is lifted can the worker take note of the stop, so the drain has to
    // follow it.
    sound.drainDecoder();
    render(sound, 0.05);
    sound.update(200);
    EXPECT_EQ(sound.retiringVoices(), 0);
    EXPECT_EQ(sound.mixer().activeVoices(), 0);
}

TEST_F(SoundFiles, ABurstOfPlaysAndStopsWithinOneAudioBlockDelaysTheNextSoundButLosesNothing) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("a", path("a.ogg")));
    sound.update(0);
    engine::LogCapture log;
    // Every stopped voice keeps its mixer slot until the audio thread has ramped it out.
    for (int i = 0; i < engine::Mixer::kSlots; ++i) sound.stop(sound.play("a", "g", true, 1.0f));
    // Stopped sounds no longer count against the limit on playing sounds, so this play gets a
    // handle, although each mixer slot is still taken.
    const SoundHandle late = sound.play("a", "g", true, 1.0f);
    ASSERT_NE(late, 0u);
    EXPECT_TRUE(sound.isPlaying(late));
    sound.drainDecoder();
    // Comes to a single block of 1024 frames, just enough for the ramps.
    render(sound, 1024.0 / 44100);  // the stopped ones ramp out and let go
    // The slots are free by now, but a waiting voice is moved into one by update(), not by the
    // mixer, so it stays silent until the call below.
    EXPECT_EQ(rms(render(sound, 0.05)), 0.0) << "no slot yet";
    sound.update(50);  // the audio side let the others go: the late one joins
    EXPECT_EQ(sound.retiringVoices(), 0);
    EXPECT_NEAR(rms(render(sound, 0.3), 2048), 0.5 / std::sqrt(2.0), 0.04);

    // Stopped while still waiting for a slot: freed without the mixer ever seeing it.
    for (int i = 0; i < engine::Mixer::kSlots - 1; ++i) sound.stop(sound.play("a", "g", true, 1.0f));
    // `late` holds one slot and the loop above took the other kSlots - 1, so this one finds none
    // free.
    sound.stop(sound.play("a", "g", true, 1.0f));
    render(sound, 0.05);
    sound.update(100);
    EXPECT_EQ(sound.retiringVoices(), 0);
    // Only `late` is left. The log must be empty too, since waiting for a slot is not an error.
    EXPECT_EQ(sound.mixer().activeVoices(), 1);
    EXPECT_EQ(log.lineCount(), 0) << log.text();
}

TEST_F(SoundFiles, AFileGoneSinceItWasLoadedStopsItsSoundWithOneLogLine) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    const std::string file = path("vanishing.ogg");
    ASSERT_TRUE(soundtest::writeFile(file, soundtest::encodeTone({})));
    ASSERT_TRUE(sound.load("gone", file));
    ASSERT_TRUE(sound.load("a", path("a.ogg")));
    // load() has already succeeded, so the loss can only show when the worker opens the file for a
    // play.
    std::filesystem::remove(file);
    sound.update(0);
    const SoundHandle other = sound.play("a", "g", true, 1.0f);
    engine::LogCapture log;
    // The second round checks that the same missing file is not logged again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const SoundHandle gone = sound.play("gone", "g", true, 1.0f);
        EXPECT_NE(gone, 0u) << "play() cannot know yet";
        sound.drainDecoder();
        // The worker meets the failure during the drain, and update() then ends the sound in the
        // books. The time is only 10 or 11 ms and the sound loops, so it cannot have ended by its
        // length.
        sound.update(10 + attempt);
        EXPECT_FALSE(sound.isPlaying(gone));
    }
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("vanishing.ogg is missing or unreadable")) << log.text();
    EXPECT_TRUE(sound.isPlaying(other));
    EXPECT_GT(rms(render(sound, 0.2), 2048), 0.3);
    // The blocks just rendered let the mixer release the failed voices, so this update() can free
    // them and leave only the other sound.
    sound.update(300);
    EXPECT_EQ(sound.retiringVoices(), 0);
    EXPECT_EQ(sound.mixer().activeVoices(), 1);
}

TEST_F(SoundFiles, DestroyedWhileSoundsAreOpeningPlayingAndEnding) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
        ASSERT_TRUE(sound.load("a", path("a.ogg")));
        const SoundHandle playing = sound.play("a", "g", true, 1.0f);
        sound.drainDecoder();
        render(sound, 0.05);
        // With true, the second sound is still unopened when the destructor runs; with false, the
        // worker may be opening it at that very moment.
        sound.holdDecoder(held);
        sound.play("a", "g", true, 1.0f);
        // No block is mixed after this stop, so the destructor also meets a voice that is still on
        // its way out.
        sound.stop(playing);
    }  // no leak, no use after free under the sanitizers
}

// The three threads at once: an audio thread mixing without pause while the
// frame thread plays, fades, pauses and stops. Run under the sanitizers.
TEST_F(SoundFiles, PlaysAndStopsWhileTheAudioThreadMixes) {
    SdlMixerSoundSystem sound(SoundOptions{.openDevice = false});
    ASSERT_TRUE(sound.load("a", path("a.ogg")));
    ASSERT_TRUE(sound.load("b", path("b.ogg")));
    std::atomic<bool> done{false};
    std::thread audio([&] {
        // This buffer belongs to the audio thread alone; the mixer is what the threads share.
        std::vector<float> block(2 * 512);
        while (!done.load()) sound.mixer().mix(block.data(), 512);
    });
    std::vector<SoundHandle> playing;
    engine::LogCapture log;
    for (int i = 0; i < 400; ++i) {
        sound.update(i * 5);
        // Alternates the two tracks, and one play in three is a single pass instead of a loop.
        const SoundHandle h = sound.play(i % 2 ? "a" : "b", "g", i % 3 != 0, 0.5f);
        ASSERT_NE(h, 0u);
        playing.push_back(h);
        if (i % 4 == 0) sound.pause("g");
        if (i % 4 == 1) sound.resume("g");
        // Keeps six sounds plus a few in their 10 ms fade-out, which stays under the voice limit,
        // so each play above can be required to succeed.
        if (playing.size() > 6) {
            sound.fadeOutAndStop(playing.front(), 10);
            playing.erase(playing.begin());
        }
        if (i % 50 == 0) sound.drainDecoder();
    }
    sound.stop("g");
    done = true;
    // Joining first means the block below is mixed with no other thread in the mixer.
    audio.join();
    std::vector<float> block(2 * 512);
    sound.mixer().mix(block.data(), 512);  // lets go of what was stopped last
    sound.drainDecoder();                  // ... and so does the worker
    // The last step of the clean-up: with the mixer and the worker both done, this call frees what
    // is left and the counts reach zero.
    sound.update(10'000);
    EXPECT_EQ(sound.playingCount(), 0);
    EXPECT_EQ(sound.mixer().activeVoices(), 0);
    EXPECT_EQ(sound.retiringVoices(), 0);
    EXPECT_EQ(log.lineCount(), 0) << log.text();
}

}  // namespace
