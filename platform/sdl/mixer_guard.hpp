// mixer_guard.hpp -- calls into the mixer on a thread of their own, waited for a bounded time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace karnea {

// Every mixer call takes the audio thread's lock. Should the audio thread hold it for long (a
// synthesiser spinning inside one mixing call), a caller waiting for it would stop the game's
// loop; through the guard it waits at most the time it gives. Calls run in the order given,
// one at a time.
class MixerGuard {
public:
    MixerGuard();
    // Waits up to a second for the calls still queued, then ends the thread and joins it. Only
    // a call stuck past that (an audio thread that holds its lock for good, which the process
    // then ends without closing) keeps the thread: joining it would hang the close.
    ~MixerGuard();
    MixerGuard(const MixerGuard&) = delete;
    MixerGuard& operator=(const MixerGuard&) = delete;

    // Runs `call` on the guard's thread and waits for it up to `wait`. true once it has run.
    // false when it did not end in time: it stays queued and runs when the lock is free (so it
    // must own what it uses), and until then the guard is stuck. A call marked `droppable` (a
    // sound) is not even queued while the guard is stuck.
    bool Run(std::function<void()> call, std::chrono::milliseconds wait, bool droppable);
    // Waits up to `wait` until every call given so far has run; true when they have.
    bool Drain(std::chrono::milliseconds wait);
    // A call that did not end in time has not ended yet.
    bool stuck() const;

private:
    struct State;
    std::shared_ptr<State> state_;  // shared with the thread, for the stuck case
    std::thread thread_;
};

}  // namespace karnea
