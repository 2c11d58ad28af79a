// title.hpp -- the title screen's flashing image strip.
#pragma once

#include <array>

#include "core/game_state.hpp"
#include "platform/canvas.hpp"

namespace karnea {

// One tick of the title animation: clear the strip, advance title_tick, draw its image.
void StepTitle(GameState& st, Canvas& title_cg, const std::array<Bitmap, 4>& images);
// Which title image (0..3) shows at a tick, or -1 for none.
int TitleImageAt(i32 tick);

}  // namespace karnea
