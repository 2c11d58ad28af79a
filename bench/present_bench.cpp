// present_bench.cpp -- what showing one frame costs against one memcpy of the scaled frame:
// the window's pixel-repeating scaling of a whole frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/scaled_frame.hpp"

namespace karnea {
namespace {

constexpr int kWidth = 481;
constexpr int kHeight = 446;

Bitmap Frame(std::uint32_t seed) {
    Bitmap b;
    b.Resize(kWidth, kHeight);
    for (Color& p : b.pixels) p = (seed = seed * 1664525u + 1013904223u) >> 8;
    return b;
}

// One copy of a frame as large as the window at this scale: the floor of any present.
void BM_MemcpyScaledFrame(benchmark::State& state) {
    const auto s = static_cast<std::size_t>(state.range(0));
    const std::size_t n = kWidth * s * kHeight * s;
    std::vector<std::uint32_t> from(n, 1), to(n, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyScaledFrame)->Arg(1)->Arg(2)->Arg(4)->UseRealTime();

// The same copy with both frames out of the caches first, as they are when a tick comes 62.5 ms
// after the last: for a processor whose cache holds both frames, the copy above never leaves it.
void BM_MemcpyScaledFrameFromMemory(benchmark::State& state) {
    const auto s = static_cast<std::size_t>(state.range(0));
    const std::size_t n = kWidth * s * kHeight * s;
    std::vector<std::uint32_t> from(n, 1), to(n, 2);
    std::vector<std::uint32_t> flush(std::size_t{256} << 20 >> 2);  // larger than any cache
    std::uint32_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < flush.size(); i += 16) flush[i] = ++k;
        benchmark::ClobberMemory();
        state.ResumeTiming();
        std::memcpy(to.data(), from.data(), n * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyScaledFrameFromMemory)->Arg(2)->Arg(4)->UseRealTime();

void BM_ScaleWholeFrame(benchmark::State& state) {
    const int s = static_cast<int>(state.range(0));
    const Bitmap src = Frame(1);
    std::vector<std::uint32_t> to(static_cast<std::size_t>(kWidth) * s * kHeight * s);
    for (auto _ : state) {
        ScaleBox(src, {0, 0, kWidth, kHeight}, s, to.data(), static_cast<std::size_t>(kWidth) * s);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScaleWholeFrame)->Arg(1)->Arg(2)->Arg(4)->UseRealTime();

}  // namespace
}  // namespace karnea

BENCHMARK_MAIN();
