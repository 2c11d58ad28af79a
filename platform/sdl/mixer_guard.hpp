// mixer_guard.hpp -- calls into the mixer on a thread of their own, waited for a bounded time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace karnea {

// Every mixer call takes the audio thread's lock. Should the audio thread hold it for long (a
// synthesiser spinning inside one mixing call), a caller waiting for it would stop the game's
// loop; through the guard it waits at most `wait`. Calls run in the order given, one at a time.
class MixerGuard {
public:
    explicit MixerGuard(std::chrono::milliseconds wait);
    ~MixerGuard();
    MixerGuard(const MixerGuard&) = delete;
    MixerGuard& operator=(const MixerGuard&) = delete;

    // Runs `call` on the guard's thread and waits for it up to the set time. true once it has
    // run. false when it did not end in time: it stays queued and runs when the lock is free
    // (so it must own what it uses), and until then the guard is stuck. A call marked
    // `droppable` (a sound) is not even queued while the guard is stuck.
    bool Run(std::function<void()> call, bool droppable);
    // A call that did not end in time has not ended yet.
    bool stuck() const;

private:
    void Work();

    const std::chrono::milliseconds wait_;
    mutable std::mutex lock_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<std::function<void()>> queue_;
    std::uint64_t queued_ = 0;     // calls taken in, counted from 1
    std::uint64_t finished_ = 0;   // calls that have run, in order
    std::uint64_t late_ = 0;       // the last call whose caller stopped waiting for it
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace karnea
