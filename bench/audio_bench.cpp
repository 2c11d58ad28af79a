// audio_bench.cpp -- what the audio thread pays when the sound device's rate differs from the
// mixer's: SDL's conversion of each 1024-frame buffer of 16-bit stereo from 44100 Hz to
// 48000 Hz. Against the share of a core FluidSynth takes to render the music (bench/run's
// window figures), it tells whether opening the mixer at the device's rate would pay: the synth
// would then render 9 % more samples.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kFrames = 1024;

void BM_ResampleBuffer44100To48000(benchmark::State& state) {
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 2, 44100, AUDIO_S16SYS, 2, 48000);
    if (stream == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::vector<std::int16_t> in(2 * kFrames), out(4 * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const auto v = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
        in[2 * i] = v;
        in[2 * i + 1] = static_cast<std::int16_t>(-v);
    }
    for (auto _ : state) {
        SDL_AudioStreamPut(stream, in.data(), static_cast<int>(in.size() * sizeof(std::int16_t)));
        while (SDL_AudioStreamAvailable(stream) > 0) {
            benchmark::DoNotOptimize(
                SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * 2)));
        }
    }
    SDL_FreeAudioStream(stream);
    // One buffer is 1024 / 44100 s of sound: the share of a core the conversion takes.
    state.counters["buffer_ms"] = 1000.0 * kFrames / 44100.0;
}
BENCHMARK(BM_ResampleBuffer44100To48000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
