// frame_bench.cpp -- the frame's fixed work: three clears, the star field, two OR composites.
#include <benchmark/benchmark.h>

#include "core/frame.hpp"
#include "core/run.hpp"
#include "core/stars.hpp"
#include "tests/support/fakes.hpp"

namespace karnea {
namespace {

void BM_FrameFixedWork(benchmark::State& state) {
    testing::TestGame t;
    t.st().rng.Seed(1);
    PlaceStars(t.st());
    Surfaces& sf = t.g().sf;
    for (auto _ : state) {
        for (Canvas* c : {&sf.cg, &sf.bak, &sf.bak2}) {
            c->SetBrushColor(0x000000);
            c->SetPenColor(0x000000);
            c->FillRect(0, 0, kFieldWidth, kFieldHeight);
        }
        StepStars(t.st(), sf.cg);
        sf.cg.OrCopy(sf.bak);
        sf.cg.OrCopy(sf.bak2);
        benchmark::DoNotOptimize(sf.cg.image().pixels.data());
    }
}
BENCHMARK(BM_FrameFixedWork);

// A whole StepFrame of an empty run: the fixed work plus every step's walk of its records.
void BM_EmptyRunFrame(benchmark::State& state) {
    testing::TestGame t;
    t.st().rng.Seed(1);
    PlaceStars(t.st());
    t.screen.Hide(Ctl::start_box);
    for (auto _ : state) {
        t.st().my.km = 0;
        GameTick(t.g());
        benchmark::DoNotOptimize(t.g().sf.cg.image().pixels.data());
    }
}
BENCHMARK(BM_EmptyRunFrame);

}  // namespace
}  // namespace karnea

BENCHMARK_MAIN();
