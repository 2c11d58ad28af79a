// enemies.hpp -- enemies: spawning, scripts, drawing, hit tests and body contact.
#pragma once

#include "core/game.hpp"

namespace karnea {

// Takes the next enemy record (dropped when busy) and starts an enemy of that kind at x.
void SpawnEnemy(Game& g, i32 x, i32 kind);
// Frame step 9: every enemy record 0..49.
void StepEnemies(Game& g);

}  // namespace karnea
