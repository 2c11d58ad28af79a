// input.cpp -- key presses and releases, and the mouse on the front-end screens.
#include "ui/input.hpp"

namespace karnea {

void FormKeyDown(Game&, int) {}

void FormKeyUp(Game&, int) {}

void ControlMouseDown(Game&, Ctl) {}

void ControlClick(Game&, Ctl) {}

void ControlMouseMove(Game&, Ctl) {}

}  // namespace karnea
