// pad_router.hpp -- what a controller's buttons do in the window: Start is Enter on the title,
// the select screen and in boxes, and pause in a run; A is Z, and in a box presses the focused
// button; B is X, and No in a box; Back is the help key (F1). The arrows are the arrow keys
// (in a box they move the focus).
#pragma once

#include <array>

#include "platform/sdl/sdl_gamepad.hpp"

namespace karnea {

class FrontEnd;

class PadRouter {
public:
    // One press or release, into the front end as a key or a box's answer. A release lets go
    // of the key its press became, even when the screen changed in between.
    void Feed(FrontEnd& fe, const PadKeyEvent& e);

private:
    std::array<int, kPadKeys> held_{};  // the key each held button pressed, 0 for none
};

}  // namespace karnea
