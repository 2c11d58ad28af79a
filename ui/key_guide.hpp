// key_guide.hpp -- the keys the window tells the player about: the hint line under the title
// and the key list of the F1 help box, both made from the table of actions (ui/actions.cpp),
// with the keys and buttons the player bound in place of the table's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/actions.hpp"

namespace karnea {

// One "keys: what they do" line; empty keys start a new section titled `what`.
struct GuideLine {
    std::string keys;
    std::string_view what;
};

// The title screen's hint line, left to right.
std::vector<GuideLine> TitleHints();
// Every key of the game, the window and the gamepad, in sections, as the help box lists them.
std::vector<GuideLine> HelpEntries();

}  // namespace karnea
