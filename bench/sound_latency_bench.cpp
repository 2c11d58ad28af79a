// sound_latency_bench.cpp -- how late a queued sound starts in a window: from the audio thread's
// report that its channel finished to the main loop starting the next wave of the channel's
// queue, waiting between ticks as the game's loop does, with and without a controller (SDL's
// virtual one) connected. Runs in an X server of its own (Xvfb) with SDL's disk audio driver,
// which paces the audio thread as a device does. The time is the median of the iterations
// (manual time); the counters give the median and the worst in milliseconds.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "media/sound_board.hpp"
#include "platform/sdl/event_wait.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "tests/support/xvfb_server.hpp"
#include "tools/sound/wav_file.hpp"

namespace karnea {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTickMs = 62.5;

// When the last report for channel 0 was sent, in steady-clock nanoseconds (the watch runs on
// the sending thread, as it sends).
std::atomic<std::int64_t> g_reported{0};

int WatchReports(void*, SDL_Event* e) {
    if (e->type == SdlAudio::ChannelFinishedEvent() && e->user.code == 0) {
        g_reported = Clock::now().time_since_epoch().count();
    }
    return 1;
}

void BM_QueuedSoundStart(benchmark::State& state) {
    const bool pad = state.range(0) != 0;
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        state.SkipWithError("no Xvfb");
        return;
    }
    testing::XvfbServer server;
    if (server.display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("karnea-latency-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(dir);
    std::string error;
    // 20 ms of a quiet tone: each iteration is one wave's end and the next one's start.
    std::vector<std::int16_t> tone(441);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 20) % 2 ? 0x0400 : -0x0400;
    if (!sound::WriteFileAtomically(dir + "/a.wav", sound::EncodeWav(tone, 22050), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    SDL_Window* window = SDL_CreateWindow("latency", 0, 0, 64, 48, SDL_WINDOW_SHOWN);
    int device = -1;
    if (pad) device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    {
        SdlAudio audio(SoundBoard::kChannels, "");
        SoundBoard board(audio.mixer(), dir);
        EventWait wait(window);
        SDL_AddEventWatch(&WatchReports, nullptr);
        if (window == nullptr || !audio.ok() || (pad && device < 0)) {
            state.SkipWithError("no window, audio or virtual controller");
        }
        SDL_Event e;
        while (wait.Next(e, 0)) {
        }
        std::vector<double> late_ms;
        double next_tick = 0;
        const auto now_ms = [] {
            return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch())
                .count();
        };
        board.PlaySound(0, "a.wav");
        for (auto _ : state) {
            board.PlaySound(0, "a.wav");  // queued behind the one playing
            const double since = now_ms();
            for (bool started = false; !started;) {
                // A mixer call that missed its wait (a loaded machine) dropped a sound.
                if (now_ms() - since > 2000) {
                    state.SkipWithError("no report for two seconds: a sound was dropped");
                    break;
                }
                const double left = next_tick - now_ms();
                if (left <= 0) next_tick = now_ms() + kTickMs;  // a tick, on the game's grid
                if (!wait.Next(e, left > 0 ? static_cast<int>(left) + 1 : 0)) continue;
                do {
                    if (e.type != SdlAudio::ChannelFinishedEvent() || e.user.code != 0) continue;
                    board.OnChannelFinished(0);
                    const std::int64_t at = Clock::now().time_since_epoch().count();
                    const double ms = (at - g_reported.load()) / 1e6;
                    late_ms.push_back(ms);
                    state.SetIterationTime(ms / 1e3);
                    started = true;
                } while (SDL_PollEvent(&e) != 0);
            }
        }
        SDL_DelEventWatch(&WatchReports, nullptr);
        if (!late_ms.empty()) {
            std::sort(late_ms.begin(), late_ms.end());
            state.counters["median_ms"] = late_ms[late_ms.size() / 2];
            state.counters["max_ms"] = late_ms.back();
        }
    }
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_QueuedSoundStart)
    ->ArgName("pad")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karnea

BENCHMARK_MAIN();
