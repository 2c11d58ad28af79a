// enemies.hpp -- enemies: spawning, scripts, drawing, hit tests and body contact.
#pragma once

#include "core/game.hpp"

namespace karnea {

// Kind numbers 0..34; each kind's sprite is the bitmap slot of the same number.
constexpr int kEnemyKinds = 35;

// Takes the next enemy record (dropped when busy) and starts an enemy of that kind at x.
void SpawnEnemy(Game& g, i32 x, i32 kind);
// Frame step 9: every enemy record 0..49.
void StepEnemies(Game& g);

// One frame of an ordinary kind's script (the kinds without a boss script): movement, then
// firing. Kinds without a script do nothing.
void RunEnemyScript(Game& g, te& enemy);

// The aim of many scripts at the cat, from the enemy's position after this frame's move.
i32 AimStepped(GameState& st, const te& enemy);
// One degree per pixel of horizontal offset; `start` is the angle used straight below.
i32 AimLinear(GameState& st, const te& enemy);
i32 AimLinearFrom(GameState& st, const te& enemy, i32 start);

// Destruction, whatever the cause: freed with its burst; a stage boss at distance 1000 ends
// the stage, any other enemy pays its kill value.
void DestroyEnemy(Game& g, te& enemy, i32 kill_value, bool by_main_shot);
// A stage boss falls at distance 1000: bullets cleared, the tally starts.
void StageBossDown(Game& g, te& boss);
// A stage boss leaves the field at distance 1000: it is freed and the stage goes on to the
// tally as if it had fallen, but nothing is paid and no piano plays.
void StageBossEscaped(Game& g, te& boss);

}  // namespace karnea
