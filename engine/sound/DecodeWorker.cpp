// The sound decode worker's loop.
#include "engine/sound/DecodeWorker.h"

#include <algorithm>

#include "engine/sound/MixerVoice.h"

namespace engine {

DecodeWorker::DecodeWorker() : thread_([this] { run(); }) {}

DecodeWorker::~DecodeWorker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake();
    thread_.join();
}

void DecodeWorker::post(Command command) {
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(command);
    }
    wake();
}

void DecodeWorker::open(MixerVoice* voice) { post({voice, true}); }
void DecodeWorker::retire(MixerVoice* voice) { post({voice, false}); }

void DecodeWorker::wake() {
    wakes_.fetch_add(1, std::memory_order_release);
    wakes_.notify_one();
}

void DecodeWorker::drain() {
    std::unique_lock lock(mutex_);
    if (held_) return;
    const uint64_t ticket = ++drainsAsked_;
    lock.unlock();
    wake();
    lock.lock();
    drained_.wait(lock, [&] { return drainsDone_ >= ticket || held_ || quit_; });
}

void DecodeWorker::hold(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    drained_.notify_all();
    wake();
}

void DecodeWorker::carryOut(const Command& command) {
    MixerVoice* voice = command.voice;
    if (command.open) {
        // A sound stopped before the worker reached it is never opened.
        if (!voice->stopRequested() && voice->open()) open_.push_back(voice);
        return;
    }
    std::erase(open_, voice);
    voice->close();
}

bool DecodeWorker::fillRings() {
    bool wrote = false;
    for (MixerVoice* voice : open_)
        if (voice->needsDecoding() && voice->decode(kChunkFrames) > 0) wrote = true;
    return wrote;
}

void DecodeWorker::run() {
    std::vector<Command> batch;
    for (;;) {
        // Read before looking for work: a wake that comes later makes the wait return at once.
        const uint32_t seen = wakes_.load(std::memory_order_acquire);
        uint64_t drainTicket = 0;
        bool held = false;
        {
            std::lock_guard lock(mutex_);
            if (quit_) break;
            held = held_;
            if (!held) {
                batch.swap(commands_);
                drainTicket = drainsAsked_;
            }
        }
        if (held) {
            wakes_.wait(seen, std::memory_order_acquire);
            continue;
        }
        for (const Command& command : batch) carryOut(command);
        const bool busy = !batch.empty();
        batch.clear();
        if (drainTicket > drainsDoneSeen_) {
            // Fill every ring once to the top. Only once: a ring the audio thread keeps
            // emptying would otherwise hold the drain for ever.
            for (MixerVoice* voice : open_) voice->decode(voice->roomFrames());
            drainsDoneSeen_ = drainTicket;
            {
                std::lock_guard lock(mutex_);
                drainsDone_ = drainTicket;
            }
            drained_.notify_all();
            continue;
        }
        if (fillRings() || busy) continue;  // look again before sleeping: there may be more
        wakes_.wait(seen, std::memory_order_acquire);
    }
    // Every voice still held or queued is let go, so none stays open.
    std::lock_guard lock(mutex_);
    for (const Command& command : commands_) command.voice->close();
    commands_.clear();
    for (MixerVoice* voice : open_) voice->close();
    open_.clear();
}

}  // namespace engine
