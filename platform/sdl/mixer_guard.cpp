// mixer_guard.cpp -- a one-thread queue of mixer calls with a bounded wait for each.
#include "platform/sdl/mixer_guard.hpp"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace karnea {

struct MixerGuard::State {
    std::mutex lock;
    std::condition_variable work;
    std::condition_variable done;
    std::deque<std::function<void()>> queue;
    std::uint64_t queued = 0;    // calls taken in, counted from 1
    std::uint64_t finished = 0;  // calls that have run, in order
    std::uint64_t late = 0;      // the last call whose caller stopped waiting for it
    bool quit = false;

    void Work() {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            work.wait(hold, [this] { return quit || !queue.empty(); });
            if (queue.empty()) return;  // quit, with nothing left to run
            std::function<void()> call = std::move(queue.front());
            queue.pop_front();
            hold.unlock();
            call();
            call = nullptr;
            hold.lock();
            ++finished;
            done.notify_all();
        }
    }
};

MixerGuard::MixerGuard()
    : state_(std::make_shared<State>()), thread_([state = state_] {
          state->Work();
          // SDL keeps per-thread data (its error message) for threads it did not start.
          SDL_TLSCleanup();
      }) {}

MixerGuard::~MixerGuard() {
    const bool drained = Drain(std::chrono::seconds(1));
    {
        std::lock_guard<std::mutex> hold(state_->lock);
        state_->quit = true;
    }
    state_->work.notify_one();
    // Drained, the thread only has to see `quit`; stuck, it may never come back.
    if (drained) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

bool MixerGuard::Run(std::function<void()> call, std::chrono::milliseconds wait, bool droppable) {
    State& s = *state_;
    std::unique_lock<std::mutex> hold(s.lock);
    if (droppable && s.late > s.finished) return false;
    s.queue.push_back(std::move(call));
    const std::uint64_t mine = ++s.queued;
    s.work.notify_one();
    if (s.done.wait_for(hold, wait, [&] { return s.finished >= mine; })) return true;
    s.late = std::max(s.late, mine);
    return false;
}

bool MixerGuard::Drain(std::chrono::milliseconds wait) {
    State& s = *state_;
    std::unique_lock<std::mutex> hold(s.lock);
    return s.done.wait_for(hold, wait, [&] { return s.finished >= s.queued; });
}

bool MixerGuard::stuck() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->late > state_->finished;
}

}  // namespace karnea
