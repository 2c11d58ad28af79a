// effects.cpp -- the effect ring: explosions, sparks, the bomb, texts and pop-ups.
#include "core/effects.hpp"

namespace karnea {

void StepEffects(Game&) {}

}  // namespace karnea
