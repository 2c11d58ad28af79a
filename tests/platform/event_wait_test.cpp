// event_wait_test.cpp -- waiting for events in a real X window with a joystick connected: the
// thread sleeps through the wait, wakes for the display, for a pad's node and for a sound
// channel's end reported from the audio thread, and does not spin on a pad that went away.
#include "platform/sdl/event_wait.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/sdl/sdl_audio.hpp"
#include "tests/support/xvfb_server.hpp"
#include "tools/sound/wav_file.hpp"

// Last: Xlib's macros (None, Bool, Status) would rename gtest's own.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace karnea {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// What the calling thread spent on a wait: wall time, processor time and times it slept.
struct Spent {
    double wall_ms = 0;
    double cpu_ms = 0;
    long wakeups = 0;
};

long VoluntarySwitches() {
    std::ifstream status("/proc/thread-self/status");
    std::string key;
    long n = 0;
    while (status >> key) {
        if (key == "voluntary_ctxt_switches:" && (status >> n)) return n;
    }
    return -1;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

template <typename F>
Spent Measure(F&& wait) {
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    const long s0 = VoluntarySwitches();
    wait();
    Spent s;
    s.wakeups = VoluntarySwitches() - s0;
    s.cpu_ms = ThreadCpuMs() - c0;
    s.wall_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return s;
}

// An X server, an SDL window on it and a virtual joystick: SDL's own wait would now poll.
class EventWaitOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
        server_ = std::make_unique<testing::XvfbServer>();
        ASSERT_FALSE(server_->display().empty());
        setenv("DISPLAY", server_->display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("wait", 0, 0, 64, 48, SDL_WINDOW_SHOWN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        pad_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        ASSERT_GE(pad_, 0) << SDL_GetError();
        ASSERT_EQ(SDL_NumJoysticks(), 1);
        fifo_ = (std::filesystem::path(::testing::TempDir()) / ("pad" + std::to_string(getpid())))
                    .string();
        unlink(fifo_.c_str());
        ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
        SDL_Event e;
        while (SDL_WaitEventTimeout(&e, 100) != 0) {
        }
    }
    void TearDown() override {
        if (!fifo_.empty()) unlink(fifo_.c_str());
        if (pad_ >= 0) SDL_JoystickDetachVirtual(pad_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    std::unique_ptr<testing::XvfbServer> server_;
    SDL_Window* window_ = nullptr;
    int pad_ = -1;
    std::string fifo_;  // stands for a pad's device node
};

TEST_F(EventWaitOnX11, SleepsThroughTheWaitAndWakesForTheDisplay) {
    EventWait wait(window_);
    SDL_Event e;
    const Spent idle = Measure([&] { EXPECT_FALSE(wait.Next(e, 400)); });
    EXPECT_GE(idle.wall_ms, 395);
    EXPECT_LT(idle.wall_ms, 1000);
    EXPECT_LT(idle.wakeups, 20) << "SDL's own wait wakes about 400 times here";
    EXPECT_LT(idle.cpu_ms, 40);

    // The window manager's close, from another client, ends the wait at once.
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(window_, &wm), SDL_TRUE);
    const Window target = wm.info.x11.window;
    const std::string display = server_->display();
    std::thread closer([&] {
        std::this_thread::sleep_for(milliseconds(150));
        Display* other = XOpenDisplay(display.c_str());
        if (other == nullptr) return;
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = target;
        close.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(other, target, False, NoEventMask, &close);
        XCloseDisplay(other);
    });
    bool closed = false;
    const Spent woken = Measure([&] {
        while (!closed && wait.Next(e, 3000)) {
            closed = e.type == SDL_QUIT ||
                     (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
        }
    });
    closer.join();
    EXPECT_TRUE(closed);
    EXPECT_GE(woken.wall_ms, 100);
    EXPECT_LT(woken.wall_ms, 1500);
}

TEST_F(EventWaitOnX11, WakesForAPadsNodeAndReadsWhatItSent) {
    // Opened for reading and writing, the node never hangs up.
    const int node = open(fifo_.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(node, 0);
    EventWait wait(window_, [&] { return std::vector<std::string>{fifo_, ""}; });
    SDL_Event e;
    std::thread pad([&] {
        std::this_thread::sleep_for(milliseconds(100));
        const char press[24] = {1};
        EXPECT_EQ(write(node, press, sizeof press), 24);
    });
    const Spent spent = Measure([&] { EXPECT_FALSE(wait.Next(e, 400)); });
    pad.join();
    EXPECT_EQ(wait.watched_pads(), 1);
    // Read by the wait as it woke; left there, the node would wake every poll after.
    char left[24];
    EXPECT_EQ(read(node, left, sizeof left), -1);
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_GE(spent.wall_ms, 395);
    EXPECT_GE(spent.wakeups, 2);
    EXPECT_LT(spent.wakeups, 20);
    EXPECT_LT(spent.cpu_ms, 40);
    close(node);
}

TEST_F(EventWaitOnX11, APadThatWentAwayIsNoLongerWatched) {
    EventWait wait(window_, [&] { return std::vector<std::string>{fifo_}; });
    SDL_Event e;
    EXPECT_FALSE(wait.Next(e, 20));  // opens the node
    ASSERT_EQ(wait.watched_pads(), 1);
    // The writer's end closes, as an unplugged device's node reports an error: it would be
    // ready for every poll from then on.
    std::thread pad([&] {
        std::this_thread::sleep_for(milliseconds(50));
        const int writer = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer < 0) return;
        const char press[24] = {1};
        EXPECT_EQ(write(writer, press, sizeof press), 24);
        close(writer);
    });
    const Spent spent = Measure([&] { EXPECT_FALSE(wait.Next(e, 400)); });
    pad.join();
    EXPECT_EQ(wait.watched_pads(), 0);
    EXPECT_GE(spent.wall_ms, 395);
    EXPECT_LT(spent.cpu_ms, 40);
    // A pad not watched is still pumped for every few milliseconds, not every one.
    EXPECT_LT(spent.wakeups, 120);
}

// The mixer reports a channel's end from the audio thread, and the game starts the channel's
// next queued sound when the report reaches it: the report ends the wait as it is sent, not at
// the wait's end, with the pad connected (the wait polls) and without (SDL waits).
TEST_F(EventWaitOnX11, WakesForASoundsEndReportedFromTheAudioThread) {
    const std::string wave =
        (std::filesystem::path(::testing::TempDir()) / ("beep" + std::to_string(getpid()) + ".wav"))
            .string();
    std::string error;
    ASSERT_TRUE(sound::WriteFileAtomically(
        wave, sound::EncodeWav(std::vector<std::int16_t>(2205, 0x0800), 22050), error))
        << error;
    SdlAudio audio(5, "");
    ASSERT_TRUE(audio.ok());
    const WaveId id = audio.mixer().Load(wave);
    ASSERT_NE(id, kNoWave);
    for (const bool pad : {true, false}) {
        SCOPED_TRACE(pad ? "with a pad" : "without one");
        if (!pad) {
            SDL_JoystickDetachVirtual(pad_);
            pad_ = -1;
        }
        EventWait wait(window_);
        SDL_Event e;
        while (wait.Next(e, 0)) {
        }
        ASSERT_EQ(SDL_NumJoysticks(), pad ? 1 : 0);
        // A tenth of a second. A mixer call that misses its wait on a loaded machine is
        // dropped, as it should be: tried three times.
        bool playing = false;
        for (int i = 0; i < 3 && !playing; ++i) {
            audio.mixer().Play(0, id);
            playing = audio.mixer().Playing(0);
        }
        ASSERT_TRUE(playing);
        bool finished = false;
        const Spent spent = Measure([&] {
            while (!finished && wait.Next(e, 5000)) {
                finished = e.type == SdlAudio::ChannelFinishedEvent() && e.user.code == 0;
            }
        });
        EXPECT_TRUE(finished);
        EXPECT_LT(spent.wall_ms, 2500) << "the report waited for the end of the wait";
    }
    unlink(wave.c_str());
}

}  // namespace
}  // namespace karnea
