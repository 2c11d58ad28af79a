// bullets.cpp -- enemy bullets: spawning, motion, drawing and the hit test on the cat.
#include "core/bullets.hpp"

#include "core/pools.hpp"

namespace karnea {

void SpawnBullet(Game& g, i32 x, i32 y, i32 angle, i32 speed, i32 kind) {
    const int i = TakeBulletRecord(g.st);
    if (i == kNoRecord) return;
    te& b = g.st.BulletPool[static_cast<std::size_t>(i)];
    b[bs::kind] = kind;
    b[bs::x] = x;
    b[bs::y] = y;
    b[bs::angle] = angle;
    b[bs::speed] = speed;
}

void StepBullets(Game&) {}

}  // namespace karnea
