// key_guide.hpp -- the keys the window tells the player about: the hint line under the title
// and the key list of the F1 help box. Both are tables in key_guide.cpp: a new key is one more
// row there.
#pragma once

#include <span>
#include <string_view>

namespace karnea {

// One "keys: what they do" entry. An entry with empty keys starts a new section titled `what`.
struct KeyGuideEntry {
    std::string_view keys;
    std::string_view what;
};

// The title screen's hint line, left to right.
std::span<const KeyGuideEntry> TitleHints();
// Every key of the game, the window and the gamepad, in sections, as the help box lists them.
std::span<const KeyGuideEntry> HelpEntries();

}  // namespace karnea
