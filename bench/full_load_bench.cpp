// full_load_bench.cpp -- the full-load frame, its floor, its growth with bullets and its heap use.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/full_load.hpp"

// Counts every heap allocation of the process; the frame benchmarks read the count around
// their timed frames.
// With KARNEA_ALLOC_TRACE set, the allocations of one frame print their call stacks.
namespace {
std::atomic<long> g_allocations{0};
bool g_trace = false;
bool g_in_trace = false;
}  // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trace && !g_in_trace) {
        g_in_trace = true;
        void* frames[12];
        const int depth = backtrace(frames, 12);
        std::fprintf(stderr, "allocation of %zu bytes:\n", n);
        backtrace_symbols_fd(frames, depth, STDERR_FILENO);
        g_in_trace = false;
    }
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The replacements pair malloc with free; the compiler cannot see that new is malloc here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace karnea::bench {
namespace {

// Restaging happens outside the timed part, so a frame costs its moving and drawing only.
void RunFrames(benchmark::State& state, FullLoad& load) {
    for (int i = 0; i < 50; ++i) {  // settle: every effect and bullet in its steady cycle
        load.Restage();
        load.Frame();
    }
    if (std::getenv("KARNEA_ALLOC_TRACE") != nullptr) {
        load.Restage();
        g_trace = true;
        load.Frame();
        g_trace = false;
    }
    long restaged = 0;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restaged += load.Restage();
        const long before = g_allocations.load(std::memory_order_relaxed);
        state.ResumeTiming();
        load.Frame();
        state.PauseTiming();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        state.ResumeTiming();
        benchmark::DoNotOptimize(load.g().sf.cg.image().pixels.data());
    }
    state.counters["restaged"] =
        benchmark::Counter(static_cast<double>(restaged), benchmark::Counter::kAvgIterations);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_FullLoadFrame(benchmark::State& state) {
    FullLoad load;
    RunFrames(state, load);
}
BENCHMARK(BM_FullLoadFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same load with 0, 175, 350 and 700 bullets in flight.
void BM_FrameByBullets(benchmark::State& state) {
    FullLoad load(static_cast<int>(state.range(0)));
    RunFrames(state, load);
}
BENCHMARK(BM_FrameByBullets)
    ->Arg(0)
    ->Arg(175)
    ->Arg(350)
    ->Arg(700)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// What every frame costs whatever it holds: the three full clears and the two OR composites.
void BM_Floor(benchmark::State& state) {
    FullLoad load;
    Surfaces& sf = load.g().sf;
    for (auto _ : state) {
        for (Canvas* c : {&sf.cg, &sf.bak, &sf.bak2}) {
            c->SetBrushColor(0x000000);
            c->SetPenColor(0x000000);
            c->FillRect(0, 0, kFieldWidth, kFieldHeight);
        }
        sf.cg.OrCopy(sf.bak);
        sf.cg.OrCopy(sf.bak2);
        benchmark::DoNotOptimize(sf.cg.image().pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace karnea::bench

BENCHMARK_MAIN();
