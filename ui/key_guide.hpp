// key_guide.hpp -- the keys the window tells the player about: the hint line under the title
// and the key list of the F1 help box, both made from the table of actions (ui/actions.cpp).
#pragma once

#include <span>

#include "ui/actions.hpp"

namespace karnea {

// The title screen's hint line, left to right.
std::span<const KeyGuideEntry> TitleHints();
// Every key of the game, the window and the gamepad, in sections, as the help box lists them.
std::span<const KeyGuideEntry> HelpEntries();

}  // namespace karnea
