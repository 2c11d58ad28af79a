// cat.hpp -- the cat: fire latches, flight with inertia, its sprite, and its shots.
#pragma once

#include "core/game.hpp"

namespace karnea {

// Frame step 5: latches and auto-fire, movement, clamp, protection countdown, sprite.
void StepCat(Game& g);
// Frame step 6: the main shots and the sub shots, moved and drawn on bak2.
void StepShots(Game& g);

}  // namespace karnea
