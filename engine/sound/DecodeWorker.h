// The thread that opens, decodes ahead and closes every playing sound, so neither the frame nor the audio thread reads a file.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MixerVoice;

// The frame thread hands voices over with open() and takes them back with
// retire(); both return at once. The worker keeps every open voice's ring
// topped up, woken by the frame thread's commands and by the audio thread
// when a ring runs low (wake() never blocks, so the audio thread may call it).
// A voice handed to open() is touched by the worker until its retire() has
// been carried out, which the voice reports as released.
class DecodeWorker {
public:
    // Source frames decoded for one voice before the worker turns to the next.
    static constexpr int kChunkFrames = 2048;

    DecodeWorker();
    ~DecodeWorker();  // closes every voice it still holds
    DecodeWorker(const DecodeWorker&) = delete;
    DecodeWorker& operator=(const DecodeWorker&) = delete;

    void open(MixerVoice* voice);
    void retire(MixerVoice* voice);
    void wake();

    // Waits until every command given before the call has been carried out and
    // every open voice's ring has then been filled to the top (or to its end).
    // Returns at once while held.
    void drain();
    // Stalls the worker as a slow disk would (tests): commands wait, rings drain.
    void hold(bool held);

private:
    struct Command {
        MixerVoice* voice;
        bool open;
    };

    void run();
    void carryOut(const Command& command);
    bool fillRings();
    void post(Command command);

    std::mutex mutex_;
    std::condition_variable drained_;
    std::vector<Command> commands_;     // guarded by mutex_
    uint64_t drainsAsked_ = 0;          // guarded by mutex_
    uint64_t drainsDone_ = 0;           // guarded by mutex_
    bool held_ = false;                 // guarded by mutex_
    bool quit_ = false;                 // guarded by mutex_
    std::vector<MixerVoice*> open_;     // worker thread only
    uint64_t drainsDoneSeen_ = 0;       // worker thread only
    std::atomic<uint32_t> wakes_{0};
    std::thread thread_;
};

}  // namespace engine
