// bosses.hpp -- the timed scripts of the seven bosses and the five hovering elite kinds.
#pragma once

#include "core/game.hpp"

namespace karnea {

// Kinds 3, 4, 5, 8, 13, 14, 32 (bosses) and 19, 21, 31, 33, 34 (elites).
bool HasBossScript(i32 kind);
// One frame of that kind's script for the record: movement, then firing.
void RunBossScript(Game& g, te& enemy);

}  // namespace karnea
