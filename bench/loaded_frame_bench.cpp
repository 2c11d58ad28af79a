// loaded_frame_bench.cpp -- a whole frame at full load: 700 bullets, 50 enemies and the cat.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/full_load.hpp"
#include "core/bullets.hpp"
#include "core/cat_table.hpp"
#include "core/frame.hpp"
#include "core/run.hpp"
#include "tests/support/fakes.hpp"

namespace karnea {
namespace {

// The enemies and sprites are staged as in the full-load frame (bench/full_load.hpp): small
// walkers and large still ones, so the enemies cost their drawing and hit tests but add no
// spawning to the frame.
using bench::Sprite;
using bench::StageEnemy;

struct Shot {
    i32 kind;
    i32 angle;
    i32 speed;
};

// Every kind the enemies fire, at speeds their scripts use.
constexpr std::array<Shot, 16> kShots{{
    {0, 0, 0},
    {1, 0, 0},
    {2, 0, 0},
    {3, 0, 0},
    {5, 80, 10},
    {6, 90, 60},
    {7, 90, 40},
    {8, 0, 0},
    {9, 60, 6},
    {10, 90, 8},
    {11, 135, 23},
    {12, 45, 7},
    {13, 100, 7},
    {14, 90, 1},
    {15, 200, 30},
    {16, 70, 30},
}};

// Puts a fresh bullet into record i, spread over the upper field.
void StageBullet(Game& g, int i) {
    const Shot& s = kShots[static_cast<std::size_t>(i) % kShots.size()];
    g.st.bullet_slot = i == 0 ? kLastBullet : i - 1;
    SpawnBullet(g, 20 + (i * 37) % 260, 10 + (i * 53) % 250, s.angle + (i % 7) * 10, s.speed,
                s.kind);
}

void BM_LoadedFrame(benchmark::State& state) {
    testing::TestGame t;
    Game& g = t.g();
    GameState& st = t.st();
    st.rng.Seed(1);
    PlaceStars(st);
    StartGame(g, 0);  // hides start_box and puts the cat in play
    Sprite(st.bmp[7], 20, 0x60A030);
    Sprite(st.bmp[9], 60, 0xA04080);
    Sprite(st.bmp[kCatSlot], 30, 0xF0E0D0);
    for (int i = 0; i <= kLastEnemy; ++i) StageEnemy(st, i);
    for (int i = 0; i <= kLastBullet; ++i) StageBullet(g, i);

    std::int64_t restaged = 0;  // bullets that left or hit since the frame before
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i <= kLastBullet; ++i) {
            if (st.BulletPool[i].alive() != 0) continue;
            StageBullet(g, i);
            ++restaged;
        }
        for (int i = 0; i <= kLastEnemy; ++i) {
            if (st.EnemyPool[i].alive() == 0) StageEnemy(st, i);
        }
        st.my.hp = 9;   // bullets keep hitting the cat: keep it in play
        st.my.km = 70;  // stage 0 spawns nothing between distances 51 and 100
        state.ResumeTiming();
        GameTick(g);
        benchmark::DoNotOptimize(g.sf.cg.image().pixels.data());
    }
    state.counters["restaged"] =
        benchmark::Counter(static_cast<double>(restaged), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karnea

BENCHMARK_MAIN();
