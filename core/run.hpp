// run.hpp -- process start and run start: placing the stars and ResetRun.
#pragma once

#include "core/game.hpp"

namespace karnea {

// Gives each star a fresh place above the field (start-up).
void PlaceStars(GameState& st);
// Prepares a run once StartGame has put the cat's values into my.
void ResetRun(Game& g);

}  // namespace karnea
