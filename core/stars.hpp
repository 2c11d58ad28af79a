// stars.hpp -- the star field: twenty faint green blocks streaming down the play field.
#pragma once

#include "core/game_state.hpp"
#include "platform/canvas.hpp"

namespace karnea {

constexpr Color kStarDim = 0x001300;
constexpr Color kStarBright = 0x002400;

void StepStars(GameState& st, Canvas& cg);

}  // namespace karnea
