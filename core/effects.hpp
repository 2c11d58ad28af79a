// effects.hpp -- the effect ring: explosions, sparks, the bomb, texts and pop-ups.
#pragma once

#include "core/game.hpp"

namespace karnea {

// Frame step 10: ages, draws and retires every live ring entry.
void StepEffects(Game& g);

}  // namespace karnea
