// unlocks.hpp -- the title refresh: score line, bestiary, pattern labels and portraits.
#pragma once

#include "core/game.hpp"

namespace karnea {

// Run on every tick while the title panel shows: rebuilds the score line, then sets every
// bestiary entry, pattern label and portrait to what the stored hi-score unlocks.
void RefreshUnlocks(Game& g);

}  // namespace karnea
