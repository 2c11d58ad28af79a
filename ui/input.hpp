// input.hpp -- the keyboard and mouse handlers of the main window.
#pragma once

#include "core/game.hpp"

namespace karnea {

void FormKeyDown(Game& g, int key);
void FormKeyUp(Game& g, int key);

// Mouse handlers by control: a press, a click (press and release on the same control) and a
// move over it.
void ControlMouseDown(Game& g, Ctl control);
void ControlClick(Game& g, Ctl control);
void ControlMouseMove(Game& g, Ctl control);

}  // namespace karnea
