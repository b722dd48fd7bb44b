// The recording sound double that game tests read back.
#include "engine/sound/RecordingSoundSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::RecordingSoundSystem;
using engine::SoundHandle;

// Drives the recording double through loads, plays, a fade, a pause and a stop, then checks both
// its state and the list of call lines it kept. Time moves only through the milliseconds given to
// update(), so lengths and fades come out the same in each run.
TEST(RecordingSoundSystem, RecordsEachCallAndKeepsTheSameBooksAsTheMixer) {
    RecordingSoundSystem sound;
    sound.setDuration("jingle", 300);
    sound.makeUnloadable("broken");
    engine::LogCapture log;
    EXPECT_TRUE(sound.load("Menu", "mobile-assets/mp3-tracks/Menu.ogg"));
    EXPECT_TRUE(sound.load("jingle", "j.ogg"));
    EXPECT_FALSE(sound.load("broken", "b.ogg"));
    EXPECT_EQ(log.lineCount(), 1);

    sound.update(0);
    const SoundHandle menu = sound.play("Menu", "menu", true, 0.75f);
    const SoundHandle jingle = sound.play("jingle", "fx", false, 1.0f);
    EXPECT_EQ(sound.play("broken", "menu", true, 1.0f), 0u);
    sound.fadeGroupTo("menu", 0.0f, 1000);
    sound.pause("menu");
    sound.update(400);
    EXPECT_FALSE(sound.isPlaying(jingle)) << "ended after its length";
    EXPECT_NEAR(sound.volumeOf(menu), 0.75f, 1e-6) << "paused: the fade waits";
    sound.resume("menu");
    // The pause came at 0 with the whole fade still to run, so 500 ms after resuming at 400 it is
    // half done: 0.75 * 0.5 = 0.375.
    sound.update(900);
    EXPECT_NEAR(sound.volumeOf(menu), 0.375f, 1e-6);
    sound.stop("menu");
    EXPECT_FALSE(sound.isPlaying(menu));

    // Refused calls are listed too, with their result; the setup calls, update() and the queries
    // leave no line.
    const std::vector<std::string> expected = {
        "load Menu mobile-assets/mp3-tracks/Menu.ogg",
        "load jingle j.ogg",
        "load broken b.ogg -> failed",
        "play Menu group=menu loop volume=0.75 -> 1",
        "play jingle group=fx once volume=1 -> 2",
        "play broken group=menu loop volume=1 -> 0",
        "fadeGroupTo menu 0 1000",
        "pause menu",
        "resume menu",
        "stop menu",
    };
    EXPECT_EQ(sound.calls(), expected);
}
