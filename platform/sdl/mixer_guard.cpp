// mixer_guard.cpp -- a one-thread queue of mixer calls with a bounded wait for each.
#include "platform/sdl/mixer_guard.hpp"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace karnea {

MixerGuard::MixerGuard(std::chrono::milliseconds wait) : wait_(wait) {
    thread_ = std::thread([this] {
        Work();
        SDL_TLSCleanup();  // SDL keeps per-thread data (its error message) for threads it did not start
    });
}

MixerGuard::~MixerGuard() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        quit_ = true;
    }
    work_.notify_one();
    // A thread stuck behind the audio lock may never come back: the process ends without it.
    if (stuck()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

bool MixerGuard::Run(std::function<void()> call, bool droppable) {
    std::unique_lock<std::mutex> hold(lock_);
    if (droppable && late_ > finished_) return false;
    queue_.push_back(std::move(call));
    const std::uint64_t mine = ++queued_;
    work_.notify_one();
    if (done_.wait_for(hold, wait_, [&] { return finished_ >= mine; })) return true;
    late_ = std::max(late_, mine);
    return false;
}

bool MixerGuard::stuck() const {
    std::lock_guard<std::mutex> hold(lock_);
    return late_ > finished_;
}

void MixerGuard::Work() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        work_.wait(hold, [this] { return quit_ || !queue_.empty(); });
        if (queue_.empty()) return;  // quit, with nothing left to run
        std::function<void()> call = std::move(queue_.front());
        queue_.pop_front();
        hold.unlock();
        call();
        call = nullptr;
        hold.lock();
        ++finished_;
        done_.notify_all();
    }
}

}  // namespace karnea
