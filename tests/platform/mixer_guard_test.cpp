// mixer_guard_test.cpp -- the guard's thread runs the calls in order, a call that overruns its
// wait does not hold up the caller, and the thread is gone once its guard is.
#include "platform/sdl/mixer_guard.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace karnea {
namespace {

using std::chrono::milliseconds;

// Set when the thread that ran a call has ended: its thread-local objects are destroyed then.
std::atomic<int> g_threads_ended{0};
struct EndOfThread {
    bool armed = false;
    ~EndOfThread() {
        if (armed) ++g_threads_ended;
    }
};
thread_local EndOfThread t_end_of_thread;

// A gate a call waits at until the test opens it, standing for the audio thread's lock.
class Gate {
public:
    void Wait() {
        std::unique_lock<std::mutex> hold(m_);
        cv_.wait(hold, [this] { return open_; });
    }
    void Open() {
        {
            std::lock_guard<std::mutex> hold(m_);
            open_ = true;
        }
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

TEST(MixerGuard, RunsCallsInOrderOnAThreadOfItsOwn) {
    std::vector<int> order;
    std::thread::id ran_on;
    {
        MixerGuard guard;
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(guard.Run(
                [&order, &ran_on, i] {
                    order.push_back(i);
                    ran_on = std::this_thread::get_id();
                },
                milliseconds(5000), false));
        }
        EXPECT_FALSE(guard.stuck());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_NE(ran_on, std::this_thread::get_id());
}

// A call held up past its wait leaves the guard stuck: sounds are dropped unqueued, a call
// that must happen is queued and runs, in order, once the held one lets go.
TEST(MixerGuard, AHeldCallDropsSoundsAndKeepsWhatMustRun) {
    auto gate = std::make_shared<Gate>();
    auto ran = std::make_shared<std::vector<int>>();
    MixerGuard guard;
    EXPECT_FALSE(guard.Run(
        [gate, ran] {
            gate->Wait();
            ran->push_back(1);
        },
        milliseconds(20), false));
    EXPECT_TRUE(guard.stuck());
    EXPECT_FALSE(guard.Run([ran] { ran->push_back(2); }, milliseconds(5000), true));
    EXPECT_FALSE(guard.Run([ran] { ran->push_back(3); }, milliseconds(20), false));
    EXPECT_FALSE(guard.Drain(milliseconds(20)));
    gate->Open();
    EXPECT_TRUE(guard.Drain(milliseconds(5000)));
    EXPECT_FALSE(guard.stuck());
    EXPECT_EQ(*ran, (std::vector<int>{1, 3}));
}

// Once the guard is destroyed its thread has ended: nothing of it runs on behind its owner
// (into SDL, say, after the audio was closed), also when the last call overran its wait.
TEST(MixerGuard, ItsThreadEndsWithIt) {
    const int before = g_threads_ended.load();
    {
        MixerGuard guard;
        EXPECT_TRUE(guard.Run([] { t_end_of_thread.armed = true; }, milliseconds(5000), false));
    }
    EXPECT_EQ(g_threads_ended.load(), before + 1);

    {
        MixerGuard guard;
        EXPECT_FALSE(guard.Run(
            [] {
                t_end_of_thread.armed = true;
                std::this_thread::sleep_for(milliseconds(100));
            },
            milliseconds(1), false));
    }
    EXPECT_EQ(g_threads_ended.load(), before + 2);
}

// A call that never lets go (an audio thread that holds its lock for good) must not hang the
// guard's owner: it is given up after a bounded wait, and left to the end of the process.
TEST(MixerGuard, AStuckCallDoesNotHoldUpTheGuardsEnd) {
    auto gate = std::make_shared<Gate>();
    const auto start = std::chrono::steady_clock::now();
    {
        MixerGuard guard;
        EXPECT_FALSE(guard.Run([gate] { gate->Wait(); }, milliseconds(10), false));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    gate->Open();  // lets the thread left behind finish before the test's process ends
}

}  // namespace
}  // namespace karnea
