// scoring.hpp -- kill awards through the combo and the multipliers, experience and level-ups.
#pragma once

#include "core/game.hpp"

namespace karnea {

// Pays one destroyed target at (x, y) with its kill value (1, 2, 3 or 50).
void AwardKill(Game& g, i32 x, i32 y, i32 kill_value);
// One point of experience; a full level levels up and sets off the level blast.
void GainExp(Game& g);

}  // namespace karnea
