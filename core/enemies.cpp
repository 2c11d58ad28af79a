// enemies.cpp -- enemies: spawning, scripts, drawing, hit tests and body contact.
#include "core/enemies.hpp"

#include "core/pools.hpp"

namespace karnea {

void SpawnEnemy(Game& g, i32 x, i32 kind) {
    const int i = TakeEnemyRecord(g.st);
    if (i == kNoRecord) return;
    te& e = g.st.EnemyPool[static_cast<std::size_t>(i)];
    e[es::kind] = kind;
    e[es::x] = x;
}

void StepEnemies(Game&) {}

}  // namespace karnea
