// bullets.hpp -- enemy bullets: spawning, motion, drawing and the hit test on the cat.
#pragma once

#include "core/game.hpp"

namespace karnea {

// Takes a free bullet record (searching past busy ones) and starts a bullet there.
void SpawnBullet(Game& g, i32 x, i32 y, i32 angle, i32 speed, i32 kind);
// Frame step 12: every bullet record 0..699, drawn on bak2.
void StepBullets(Game& g);

}  // namespace karnea
