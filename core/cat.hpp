// cat.hpp -- the cat: fire latches, flight with inertia, its sprite, its shots, hits, game over.
#pragma once

#include "core/game.hpp"

namespace karnea {

// Frame step 5: latches and auto-fire, movement, clamp, protection countdown, sprite.
void StepCat(Game& g);
// Frame step 6: the main shots and the sub shots, moved and drawn on bak2.
void StepShots(Game& g);

// One main volley: one shot, three for the awakened first cat.
void FireMainShot(Game& g);
// One sub volley, shaped by the cat in play.
void FireSubShot(Game& g);
// The cat is hit (body contact: "damage.wav" on channel 0; a bullet: channel 1).
void HurtCat(Game& g, int sound_channel);
void GameOver(Game& g);

// Sub shots are balls for cats 1, 2 and 5, beams for the others.
bool SubShotIsBall(int cat);

}  // namespace karnea
