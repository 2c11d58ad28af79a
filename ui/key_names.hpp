// key_names.hpp -- the names of keyboard keys and controller buttons as the player reads them
// and settings.txt and the scenario language spell them: "Z", "Space", "F7", "LeftShift"; "A",
// "RB", "Start". Keys are SDL keycodes as plain numbers (see actions.hpp).
#pragma once

#include <string>
#include <string_view>

namespace karnea {

// A keycode's name; one without a name of its own is "Key" and its number ("Key228").
std::string KeyName(int sdl);
// The keycode a name stands for (any case: "z" and "Z" are one key); 0 for none.
int KeyOfName(std::string_view name);
// A controller button's name ("A", "RB"), empty for none.
std::string_view ButtonName(int button);
// The SDL button a name stands for; -1 for none.
int ButtonOfName(std::string_view name);

}  // namespace karnea
