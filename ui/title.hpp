// title.hpp -- the title screen's flashing image strip.
#pragma once

#include <array>

#include "core/game_state.hpp"
#include "platform/canvas.hpp"

namespace karnea {

// What the strip shows: an image that covers the strip wholly as it is, anything else drawn on
// the strip's own canvas, which knows whether it is all black (as it starts).
struct TitleStrip {
    TitleStrip() = default;
    TitleStrip(const TitleStrip&) = delete;
    TitleStrip& operator=(const TitleStrip&) = delete;

    Canvas canvas{153, 453};
    const Bitmap* shown = &canvas.image();
    bool canvas_black = true;
};

// One tick of the title animation: advance title_tick and show its image on a black strip.
// The canvas is cleared only when something is on it that the image does not cover wholly.
void StepTitle(GameState& st, TitleStrip& strip, const std::array<Bitmap, 4>& images);
// Which title image (0..3) shows at a tick, or -1 for none.
int TitleImageAt(i32 tick);

}  // namespace karnea
